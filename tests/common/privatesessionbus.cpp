/*
 * Runs a dbus-daemon on a configuration written to a temporary folder and takes the bus address
 * from the first line it prints. A step that fails leaves m_address empty. The environment changes
 * only when makeSessionBus is called.
 */
#include "privatesessionbus.h"

#include <QDeadlineTimer>
#include <QFile>

PrivateSessionBus::PrivateSessionBus()
{
    // Listens in a folder of its own; no <servicedir>, so that no service
    // installed on the machine answers in place of the test's stand-ins.
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                              "Configuration 1.0//EN\" "
                              "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">"
                              "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                              "<auth>EXTERNAL</auth><policy context=\"default\">"
                              "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                              "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                              "</busconfig>\n")
                   .arg(m_dir.path())
                   .toUtf8());
    file.close();
    // With --nofork the daemon stays the process QProcess started, so the destructor can end it.
    // The address goes to standard output, where readLine picks it up.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(10000))
        return;
    const QDeadlineTimer deadline(10000);
    // Waits for a whole line, as output may come in pieces. Each wait gets only the time left, so
    // the loop takes about 10 seconds at most, and it ends early if the daemon exits.
    while (!m_daemon.canReadLine() && m_daemon.state() == QProcess::Running &&
           !deadline.hasExpired())
        m_daemon.waitForReadyRead(int(deadline.remainingTime()));
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus()
{
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(10000))
            m_daemon.kill();
        // Collects the process after a kill; if it has already ended, this returns at once.
        m_daemon.waitForFinished(10000);
    }
}

void PrivateSessionBus::makeSessionBus() const
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
}
