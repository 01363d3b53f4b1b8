#pragma once

#include "sessionidleinhibitor.h"
#include "xscreensaversuspension.h"

#include <QObject>

// Keeps the screen from blanking while the display runs, with whatever the
// machine offers: the desktop session's idle inhibitions on D-Bus and the X
// server's screen saver suspension. The log tells once what holds the screen
// on, or that nothing does. Everything is released when it is turned off and
// at the end.
class ScreenAwake : public QObject
{
    Q_OBJECT

public:
    explicit ScreenAwake(const QDBusConnection &bus, QObject *parent = nullptr);

public slots:
    void setEnabled(bool enabled);

private:
    void report(const QStringList &sessionHolders);

    SessionIdleInhibitor m_session;
    XScreenSaverSuspension m_x;
    bool m_enabled = false;
    bool m_reported = false;
};
