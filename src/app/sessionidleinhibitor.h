#pragma once

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QObject>
#include <QStringList>

#include <array>
#include <optional>

class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

// Asks the desktop session on D-Bus not to blank the screen, through both
// services desktops offer: org.freedesktop.ScreenSaver (GNOME, KDE, Xfce and
// others) and org.gnome.SessionManager, with its idle flag. Each service that
// grants it holds one inhibition until release(), the destructor, or the end
// of the program's bus connection; a service that comes back (a desktop
// shell restarted) is asked again.
class SessionIdleInhibitor : public QObject
{
    Q_OBJECT

public:
    explicit SessionIdleInhibitor(const QDBusConnection &bus, QObject *parent = nullptr);
    // Releases what is held, waiting for the services' answers.
    ~SessionIdleInhibitor() override;

    // Asks every service not held yet; answered() follows once all replied.
    void hold();
    void release();

signals:
    // The services that hold an inhibition now (empty: none), once every
    // request made by hold() has its answer.
    void answered(const QStringList &holders);

private:
    struct Service
    {
        const char *name;
        const char *path;
        const char *interface;
        const char *releaseMethod;
        bool gnome;
        QDBusPendingCallWatcher *pending = nullptr;
        std::optional<quint32> cookie;
        // The service appeared while a request was on its way, which it
        // may have refused for not being there yet.
        bool appeared = false;
    };

    void ask(Service &service);
    void received(Service &service);
    void sendRelease(Service &service);
    void serviceRegistered(const QString &name);
    void serviceUnregistered(const QString &name);
    void reportWhenAnswered();

    QDBusConnection m_bus;
    QDBusServiceWatcher *m_watcher = nullptr;
    std::array<Service, 2> m_services;
    QList<QDBusPendingCall> m_releases;
    bool m_wanted = false;
    bool m_reportDue = false;
};
