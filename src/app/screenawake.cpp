/*
 * Switches the two ways of holding the screen on and off together and logs the outcome once in the
 * object's life. setEnabled() suspends the X server's screen saver at once, then starts the D-Bus
 * requests; their answered() signal brings report() the session's holders, to which it adds the X
 * result.
 */
#include "screenawake.h"

#include <QDebug>

ScreenAwake::ScreenAwake(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_session(bus)
{
    connect(&m_session, &SessionIdleInhibitor::answered, this, &ScreenAwake::report);
}

void ScreenAwake::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled) {
        // The suspension comes first: without a bus connection hold() emits answered() before it
        // returns, and report() then reads isSuspended().
        m_x.suspend();
        m_session.hold();
    } else {
        m_session.release();
        m_x.resume();
        qDebug() << "The screen is no longer kept on: the desktop's power settings apply";
    }
}

void ScreenAwake::report(const QStringList &sessionHolders)
{
    if (m_reported)
        return;
    m_reported = true;
    QStringList holders = sessionHolders;
    if (m_x.isSuspended())
        holders << QStringLiteral("the X server's screen saver, suspended");
    if (holders.isEmpty())
        qWarning() << "Nothing keeps the screen on: no session on D-Bus takes an idle "
                      "inhibition and the X server has no screen saver to suspend; the "
                      "desktop's power settings decide when it blanks";
    else
        qDebug().noquote() << "The screen is kept on by " + holders.join(QStringLiteral(", "));
}
