/*
 * Puts a file, a folder, a pipe or nothing at the settings path of a temporary store, runs
 * SettingsFile::prepare at a fixed time, and checks what is left on disk, what was logged and what
 * QSettings then reads. init names fresh paths before each data row, and the data functions supply
 * the rows. Modes are set outright after creation, so that the umask of the machine has no say in
 * the results. A LogCapture has to exist before prepare runs wherever warnings are checked.
 */
#include "app/settingsfile.h"
#include "isolatedsettings.h"
#include "logcapture.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fixed, so that the name of a set-aside file is known beforehand: 21:45:03 on 17 December 2026
// becomes the suffix 20261217-214503.
const QDateTime kNow(QDate(2026, 12, 17), QTime(21, 45, 3));

// Keeps the set-user, set-group and sticky bits along with the permissions. A path that cannot be
// examined gives 0, so a missing file fails a comparison with 0600 or 0700.
mode_t modeOf(const QString &path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The folder as the display makes it: only the file is judged.
void makePrivateFolder(const QString &folder)
{
    QVERIFY(QDir().mkpath(folder));
    // The mode mkpath gives depends on the umask. A folder open to others would add a warning of
    // its own to the log the tests compare.
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
}

// With `size` left at -1 the file is as long as `text`; otherwise it is exactly `size` bytes long
// and begins with `text`.
void writeFile(const QString &path, const QByteArray &text, qint64 size = -1)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    // The rest of a big file is a hole: no disk is spent on it.
    if (size >= 0)
        QVERIFY(file.resize(size));
    // Mode 0600, so that the file's permissions cause no warning; a test that wants another mode
    // sets it after this call.
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
}

} // namespace

// The settings file is looked at before anything reads it: one the display
// cannot use is set aside and the display starts on its defaults; the file
// and its folder are the owner's alone.
class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void unusableFileIsSetAside_data();
    void unusableFileIsSetAside();
    void secondFileSetAsideTheSameSecondKeepsTheFirst();
    void fileAndFolderAreTheOwnersOnly_data();
    void fileAndFolderAreTheOwnersOnly();

private:
    std::unique_ptr<IsolatedSettings> m_settings;
    QString m_folder;
    QString m_path;
};

void TestSettingsFile::init()
{
    m_settings = std::make_unique<IsolatedSettings>();
    // Only named here, not created, so that a test can begin with no folder at all. The names must
    // match those QSettings builds its own path from, because the tests read through QSettings()
    // what they wrote to m_path.
    m_folder = m_settings->path() + QStringLiteral("/KOLVEN");
    m_path = m_folder + QStringLiteral("/KOLVENViewer.conf");
}

void TestSettingsFile::cleanup()
{
    // Removes the temporary folder with whatever the row left in it, before the next row makes its
    // own.
    m_settings.reset();
}

void TestSettingsFile::unusableFileIsSetAside_data()
{
    QTest::addColumn<QString>("kind");
    // Empty: the file is used as it is.
    QTest::addColumn<QString>("reason");

    // The limit is inclusive: a file of exactly this many bytes is used, and one byte more sets it
    // aside.
    const qint64 limit = SettingsFile::kMaxBytes;
    QTest::newRow("at the limit") << "limit" << QString();
    QTest::newRow("one byte over the limit")
        << "over"
        << QStringLiteral("holds %1 bytes, more than the %2 of any settings file")
               .arg(limit + 1)
               .arg(limit);
    // 200 * 1024 * 1024 = 209715200, the size the test gives the file for "huge".
    QTest::newRow("200 MB") << "huge"
                            << QStringLiteral("holds 209715200 bytes, more than the %1 of any "
                                              "settings file")
                                   .arg(limit);
    QTest::newRow("a folder in its place") << "folder" << QStringLiteral("is not a file");
    // Opening a pipe for reading would wait for a writer for good.
    QTest::newRow("a pipe in its place") << "pipe" << QStringLiteral("is not a file");
    QTest::newRow("no read permission")
        << "mode 000"
        << QStringLiteral("cannot be read (%1)").arg(QString::fromLocal8Bit(std::strerror(EACCES)));
}

void TestSettingsFile::unusableFileIsSetAside()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    makePrivateFolder(m_folder);
    const QByteArray stored("[General]\nspeed=500\n");
    // Valid settings padded to the limit exactly: the 20 stored bytes, then kMaxBytes - 21 spaces,
    // then one newline make kMaxBytes.
    if (kind == QLatin1String("limit"))
        writeFile(m_path,
                  stored + QByteArray(SettingsFile::kMaxBytes - stored.size() - 1, ' ') + '\n');
    else if (kind == QLatin1String("over"))
        writeFile(m_path, stored, SettingsFile::kMaxBytes + 1);
    else if (kind == QLatin1String("huge"))
        writeFile(m_path, stored, 200LL * 1024 * 1024);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(m_path));
    else if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(m_path).constData(), 0600), 0);
    else if (kind == QLatin1String("mode 000")) {
        if (::geteuid() == 0)
            QSKIP("permissions do not hold for root");
        writeFile(m_path, stored);
        // Comes after the writing, since a file of mode 000 could not be opened to be filled.
        QCOMPARE(::chmod(QFile::encodeName(m_path).constData(), 0), 0);
    }

    LogCapture log;
    SettingsFile file(m_path);
    file.prepare(kNow);

    const QString setAside = m_path + QStringLiteral(".set-aside-20261217-214503");
    if (reason.isEmpty()) {
        QVERIFY(file.setAsidePath().isEmpty());
        QCOMPARE(log.messages(QtWarningMsg), QStringList());
        QCOMPARE(QSettings().value("speed").toInt(), 500);
        return;
    }
    QCOMPARE(file.setAsidePath(), setAside);
    // The whole list is compared, so a second warning, such as one about permissions, fails the
    // row too.
    QCOMPARE(log.messages(QtWarningMsg),
             QStringList(QStringLiteral("Settings file %1 %2: set aside as %3, the display starts "
                                        "on its default settings")
                             .arg(m_path, reason, setAside)));
    QVERIFY(QFileInfo::exists(setAside));
    // A new, empty file in its place, where the display's settings go.
    QCOMPARE(QFileInfo(m_path).size(), 0);
    QVERIFY(!QSettings().contains("speed"));
    // Each QSettings() here is a temporary that writes out its changes when the statement ends, so
    // the value is read back through another object.
    QSettings().setValue("speed", 600);
    QCOMPARE(QSettings().value("speed").toInt(), 600);
}

void TestSettingsFile::secondFileSetAsideTheSameSecondKeepsTheFirst()
{
    makePrivateFolder(m_folder);
    // Both files are too big and both calls get the same time, so both ask for the same name. The
    // first round leaves an empty file at m_path, which the second round fills again; its copy
    // must then get the suffix "-2".
    for (const char *text : {"first", "second"}) {
        writeFile(m_path, text, SettingsFile::kMaxBytes + 1);
        SettingsFile(m_path).prepare(kNow);
    }
    const QString setAside = m_path + QStringLiteral(".set-aside-20261217-214503");
    QFile first(setAside);
    QFile second(setAside + QStringLiteral("-2"));
    QVERIFY(first.open(QIODevice::ReadOnly));
    QVERIFY(second.open(QIODevice::ReadOnly));
    // Six bytes hold either word. After "first" the sixth is a zero byte from the hole, hence
    // startsWith and not equality.
    QVERIFY(first.read(6).startsWith("first"));
    QVERIFY(second.read(6).startsWith("second"));
}

void TestSettingsFile::fileAndFolderAreTheOwnersOnly_data()
{
    // 0: absent.
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("fileMode");
    // One for the folder and one for the file if its mode is too wide: 0755 with 0644 gives 2,
    // 0700 with 0640 gives 1. A file set aside counts once, whatever its mode was.
    QTest::addColumn<int>("warnings");

    QTest::newRow("first start") << 0 << 0 << 0;
    QTest::newRow("folder made, no file yet") << 0700 << 0 << 0;
    QTest::newRow("the owner's already") << 0700 << 0600 << 0;
    QTest::newRow("as an earlier version left them") << 0755 << 0644 << 2;
    QTest::newRow("file open to the group") << 0700 << 0640 << 1;
    QTest::newRow("folder open to all") << 0777 << 0600 << 1;
    // Set aside: the copy holds what the file held.
    QTest::newRow("too big and open to all") << 0700 << 0666 << 1;
}

void TestSettingsFile::fileAndFolderAreTheOwnersOnly()
{
    QFETCH(int, folderMode);
    QFETCH(int, fileMode);
    QFETCH(int, warnings);

    if (folderMode != 0) {
        QVERIFY(QDir().mkpath(m_folder));
        QCOMPARE(::chmod(QFile::encodeName(m_folder).constData(), mode_t(folderMode)), 0);
    }
    // Taken from the row's name, so renaming that row changes what is tested.
    const bool tooBig = QByteArray(QTest::currentDataTag()).startsWith("too big");
    if (fileMode != 0) {
        writeFile(m_path, "[General]\nspeed=500\n", tooBig ? SettingsFile::kMaxBytes + 1 : -1);
        QCOMPARE(::chmod(QFile::encodeName(m_path).constData(), mode_t(fileMode)), 0);
    }

    LogCapture log;
    SettingsFile file(m_path);
    file.prepare(kNow);
    QCOMPARE(log.messages(QtWarningMsg).size(), warnings);
    // In the rows with mode 0 this also shows that prepare makes the folder and the file, since
    // modeOf gives 0 for a missing path.
    QCOMPARE(modeOf(m_folder), mode_t(0700));
    QCOMPARE(modeOf(m_path), mode_t(0600));
    if (tooBig)
        QCOMPARE(modeOf(file.setAsidePath()), mode_t(0600));
    // The settings store writes over the file and keeps it the owner's.
    {
        // The inner block ends this object, and so writes the value out, before the modes are read
        // again.
        QSettings settings;
        settings.setValue("speed", 650);
    }
    QCOMPARE(modeOf(m_path), mode_t(0600));
    QCOMPARE(modeOf(m_folder), mode_t(0700));
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
