/*
 * Checks the settings file and its folder with POSIX calls before QSettings opens them. prepare()
 * sees to the folder, then tests the file and renames an unusable one, and last creates the file
 * or narrows its mode. If the rename fails, QSettings is pointed at a temporary folder for this
 * run, and m_standIn tells makeFilePrivate() to leave the old file alone. Problems do not reach
 * the caller as errors: the program goes on either way.
 */
#include "settingsfile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Octal 077, group and others together: mode 0644 leaves 044 under it and counts as open, 0600
// leaves 0.
constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;
constexpr mode_t kPrivateFolder = S_IRWXU;
constexpr mode_t kPrivateFile = S_IRUSR | S_IWUSR;

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Drops the file type and pads the permission bits to four octal digits: 0100644 gives "0644".
QString modeText(mode_t mode)
{
    return QStringLiteral("%1").arg(mode & 07777, 4, 8, QLatin1Char('0'));
}

} // namespace

QString SettingsFile::defaultPath()
{
    // This must stay the path QSettings itself uses on Unix for its native format, or prepare()
    // would look after a file that the store does not read.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1Char('/') + QCoreApplication::organizationName() + QLatin1Char('/') +
           QCoreApplication::applicationName() + QStringLiteral(".conf");
}

SettingsFile::SettingsFile(QString path)
    : m_path(std::move(path))
{}

SettingsFile::~SettingsFile() = default;

void SettingsFile::prepare(const QDateTime &now)
{
    // The folder comes first because makeFilePrivate() may have to create the file in it.
    makeFolderPrivate();
    const QString reason = unusableReason();
    if (!reason.isEmpty())
        setAside(reason, now);
    // After a successful setAside() nothing is left at m_path, and this creates the empty file
    // that takes its place.
    makeFilePrivate();
}

// Goes from the cheap tests to a real read. A missing file is usable, since it only means default
// settings, and a symbolic link is judged by its target, as stat() follows it.
QString SettingsFile::unusableReason() const
{
    const QByteArray path = QFile::encodeName(m_path);
    struct stat status = {};
    if (::stat(path.constData(), &status) != 0)
        return errno == ENOENT ? QString()
                               : QStringLiteral("cannot be read (%1)").arg(errorText(errno));
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("is not a file");
    // The limit itself passes: 1048576 bytes are accepted, 1048577 are not.
    if (status.st_size > kMaxBytes)
        return QStringLiteral("holds %1 bytes, more than the %2 of any settings file")
            .arg(qint64(status.st_size))
            .arg(kMaxBytes);
    // O_NONBLOCK keeps the open from waiting for a writer, should a FIFO have taken the path since
    // stat().
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return QStringLiteral("cannot be read (%1)").arg(errorText(errno));
    char byte = 0;
    // One byte is enough to bring out a read error; a result of 0, from an empty file, is no
    // error.
    const ssize_t read = ::read(descriptor, &byte, 1);
    // Saved before close(), which may overwrite errno.
    const int readError = errno;
    ::close(descriptor);
    if (read < 0)
        return QStringLiteral("cannot be read (%1)").arg(errorText(readError));
    return QString();
}

void SettingsFile::setAside(const QString &reason, const QDateTime &now)
{
    const QString dated =
        m_path + QStringLiteral(".set-aside-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = dated;
    // rename() would replace an existing file without a word, so a free name is sought: the dated
    // one, then the same with -2, -3 and so on. exists() follows links and is false for a broken
    // one, hence the second test.
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = dated + QLatin1Char('-') + QString::number(n);
    if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(target).constData()) !=
        0) {
        const int error = errno;
        qWarning().noquote() << QStringLiteral("Settings file %1 %2 and cannot be set aside (%3): "
                                               "the display runs on its default settings until "
                                               "it quits")
                                    .arg(m_path, reason, errorText(error));
        useStandInFolder();
        return;
    }
    m_setAsidePath = target;
    // It holds what the settings file held.
    struct stat status = {};
    // Only a regular file is narrowed: 0600 on a folder would take away the execute bit its owner
    // needs to enter it.
    if (::stat(QFile::encodeName(target).constData(), &status) == 0 && S_ISREG(status.st_mode))
        ::chmod(QFile::encodeName(target).constData(), kPrivateFile);
    qWarning().noquote() << QStringLiteral("Settings file %1 %2: set aside as %3, the display "
                                           "starts on its default settings")
                                .arg(m_path, reason, target);
}

// QSettings applies setPath() only to objects created afterwards, so this works only while no
// settings object exists.
void SettingsFile::useStandInFolder()
{
    m_standIn = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_standIn->path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_standIn->path());
}

void SettingsFile::makeFolderPrivate()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    const QByteArray path = QFile::encodeName(folder);
    struct stat status = {};
    if (::stat(path.constData(), &status) != 0) {
        // Its parent is the user's, as it is; the folder is the program's.
        QDir().mkpath(QFileInfo(folder).absolutePath());
        // Created with its final mode, which the umask can only narrow, so the folder is not open
        // to others even for a moment.
        if (::mkdir(path.constData(), kPrivateFolder) != 0 && errno != EEXIST)
            qWarning().noquote() << QStringLiteral("Settings folder %1 cannot be made (%2)")
                                        .arg(folder, errorText(errno));
        return;
    }
    if (!S_ISDIR(status.st_mode) || (status.st_mode & kOthersBits) == 0)
        return;
    if (::chmod(path.constData(), kPrivateFolder) != 0) {
        qWarning().noquote() << QStringLiteral("Settings folder %1 is open to other users (mode "
                                               "%2) and cannot be closed to them (%3)")
                                    .arg(folder, modeText(status.st_mode), errorText(errno));
        return;
    }
    qWarning().noquote() << QStringLiteral("Settings folder %1 was open to other users (mode %2): "
                                           "now to its owner only")
                                .arg(folder, modeText(status.st_mode));
}

void SettingsFile::makeFilePrivate()
{
    // The file at m_path could not be moved away and is not the one in use for this run.
    if (m_standIn)
        return;
    const QByteArray path = QFile::encodeName(m_path);
    struct stat status = {};
    if (::stat(path.constData(), &status) != 0) {
        // Made now, empty: the settings store keeps the mode of the file it
        // writes over.
        const int descriptor =
            ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFile);
        if (descriptor >= 0)
            ::close(descriptor);
        return;
    }
    if (!S_ISREG(status.st_mode) || (status.st_mode & kOthersBits) == 0)
        return;
    if (::chmod(path.constData(), kPrivateFile) != 0) {
        qWarning().noquote() << QStringLiteral("Settings file %1 is open to other users (mode %2) "
                                               "and cannot be closed to them (%3)")
                                    .arg(m_path, modeText(status.st_mode), errorText(errno));
        return;
    }
    qWarning().noquote() << QStringLiteral("Settings file %1 was open to other users (mode %2): "
                                           "now to its owner only")
                                .arg(m_path, modeText(status.st_mode));
}
