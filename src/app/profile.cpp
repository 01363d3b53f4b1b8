#include "profile.h"

#include "model/displaysettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QSettings>

namespace {

const QString kBaseName = QStringLiteral("KOLVENViewer");
// Long enough for another display to read a few small files and write one.
constexpr int kClaimWaitMs = 5000;

// The port stored in another display's settings file, or 0 when it stores
// none.
int storedPort(const QString &fileName)
{
    const QSettings settings(fileName, QSettings::IniFormat);
    return settings.value(QLatin1String(DisplaySettings::remotePort.key)).toInt();
}

} // namespace

QString Profile::applicationName(const QString &name)
{
    return kBaseName + QLatin1Char('-') + name;
}

void Profile::use(const QString &name)
{
    QCoreApplication::setApplicationName(applicationName(name));
}

int Profile::claimRemotePort()
{
    QSettings own;
    if (own.contains(QLatin1String(DisplaySettings::remotePort.key)))
        return DisplaySettings::read(own, DisplaySettings::remotePort);

    const QFileInfo ownFile(own.fileName());
    QDir folder = ownFile.dir();
    folder.mkpath(QStringLiteral("."));
    // Displays started together (at login, by one script) claim one after
    // the other, each seeing the ports the others stored.
    QLockFile claiming(folder.filePath(kBaseName + QStringLiteral("-ports.lock")));
    claiming.tryLock(kClaimWaitMs);
    own.sync();
    if (own.contains(QLatin1String(DisplaySettings::remotePort.key)))
        return DisplaySettings::read(own, DisplaySettings::remotePort);
    // The default display takes the usual port when it stores none.
    QSet<int> claimed{DisplaySettings::remotePort.defaultValue};
    const QStringList others = folder.entryList(
        {kBaseName + QStringLiteral(".conf"), kBaseName + QStringLiteral("-*.conf")}, QDir::Files);
    for (const QString &other : others) {
        if (other != ownFile.fileName())
            claimed.insert(storedPort(folder.filePath(other)));
    }
    int port = kFirstProfilePort;
    while (claimed.contains(port) && port < DisplaySettings::remotePort.maximum)
        ++port;
    DisplaySettings::write(own, DisplaySettings::remotePort, port);
    own.sync();
    return port;
}
