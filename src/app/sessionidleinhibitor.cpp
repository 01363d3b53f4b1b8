/*
 * Runs a request cycle for each D-Bus service: ask() sends Inhibit without blocking, received()
 * stores the cookie that comes back, and sendRelease() returns that cookie. hold() and release()
 * set m_wanted, which decides what becomes of a late answer or of a service that comes back. The
 * watcher's signals keep the cookies in step with services that come and go. reportWhenAnswered()
 * emits answered() at most once per hold(), when no request is pending.
 */
#include "sessionidleinhibitor.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QGuiApplication>

#include <algorithm>
#include <utility>

namespace {

// org.gnome.SessionManager's flag for "the session is not idle".
constexpr quint32 kGnomeInhibitIdle = 8;
// A session that has not answered by then is taken as absent; the release at
// quit waits no longer either.
constexpr int kCallTimeoutMs = 2000;

// What the desktop shows of the hold, in the organiser's language.
QString reason()
{
    return QStringLiteral("Affichage des résultats en direct");
}

} // namespace

SessionIdleInhibitor::SessionIdleInhibitor(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_services{
          Service{"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                  "org.freedesktop.ScreenSaver", "UnInhibit", false, nullptr, std::nullopt, false},
          Service{"org.gnome.SessionManager", "/org/gnome/SessionManager",
                  "org.gnome.SessionManager", "Uninhibit", true, nullptr, std::nullopt, false}}
{
    // Without a bus there is no watcher and hold() sends nothing, so it reports an empty list of
    // holders at once.
    if (!m_bus.isConnected())
        return;
    m_watcher = new QDBusServiceWatcher(this);
    m_watcher->setConnection(m_bus);
    for (const Service &service : m_services)
        m_watcher->addWatchedService(QLatin1String(service.name));
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this,
            &SessionIdleInhibitor::serviceRegistered);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            &SessionIdleInhibitor::serviceUnregistered);
}

SessionIdleInhibitor::~SessionIdleInhibitor()
{
    m_wanted = false;
    for (Service &service : m_services) {
        if (service.pending) {
            // The answer to a request still on its way: what it granted is
            // released like the rest.
            QDBusPendingCall call = *service.pending;
            // The call was copied out first: the copy shares its state and can still be waited
            // for, while received() no longer runs once the watcher is gone.
            delete service.pending;
            service.pending = nullptr;
            call.waitForFinished();
            const QDBusPendingReply<quint32> reply(call);
            if (reply.isValid())
                service.cookie = reply.value();
        }
        sendRelease(service);
    }
    for (QDBusPendingCall &call : m_releases)
        call.waitForFinished();
}

void SessionIdleInhibitor::hold()
{
    m_wanted = true;
    m_reportDue = true;
    if (m_bus.isConnected()) {
        for (Service &service : m_services) {
            // A request left pending by a quick off and on is not doubled: m_wanted is true again
            // when its answer comes, so received() keeps the cookie.
            if (!service.pending && !service.cookie)
                ask(service);
        }
    }
    reportWhenAnswered();
}

void SessionIdleInhibitor::release()
{
    m_wanted = false;
    m_reportDue = false;
    // A request still pending has no cookie to return yet; received() releases it when the answer
    // comes.
    for (Service &service : m_services)
        sendRelease(service);
}

void SessionIdleInhibitor::ask(Service &service)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(QLatin1String(service.name), QLatin1String(service.path),
                                       QLatin1String(service.interface), QStringLiteral("Inhibit"));
    const QString application = QGuiApplication::applicationName();
    // GNOME's Inhibit takes a window id, 0 for none, between the two texts, and flags last. The
    // integers must be quint32, since D-Bus matches arguments by type.
    if (service.gnome)
        message << application << quint32(0) << reason() << kGnomeInhibitIdle;
    else
        message << application << reason();
    service.pending = new QDBusPendingCallWatcher(m_bus.asyncCall(message, kCallTimeoutMs), this);
    // The captured reference lasts as long as this object: m_services is a fixed array, and `this`
    // as the context ends the connection with it.
    connect(service.pending, &QDBusPendingCallWatcher::finished, this,
            [this, &service] { received(service); });
}

void SessionIdleInhibitor::received(Service &service)
{
    const QDBusPendingReply<quint32> reply = *service.pending;
    service.pending->deleteLater();
    service.pending = nullptr;
    // Read and cleared in one step, so that an appearance earns one new request. The early return
    // below skips the report, which then waits for the new answer.
    const bool appeared = std::exchange(service.appeared, false);
    if (!reply.isValid() && appeared && m_wanted) {
        ask(service);
        return;
    }
    if (reply.isValid()) {
        service.cookie = reply.value();
        // Turned off while the request was on its way.
        if (!m_wanted)
            sendRelease(service);
    }
    reportWhenAnswered();
}

void SessionIdleInhibitor::sendRelease(Service &service)
{
    if (!service.cookie)
        return;
    const QDBusMessage message =
        QDBusMessage::createMethodCall(QLatin1String(service.name), QLatin1String(service.path),
                                       QLatin1String(service.interface),
                                       QLatin1String(service.releaseMethod))
        << *service.cookie;
    // Forgotten as soon as the release is sent, so that another release() or the destructor does
    // not return the same cookie twice.
    service.cookie.reset();
    m_releases.append(m_bus.asyncCall(message, kCallTimeoutMs));
    // Only the releases still on their way need waiting for at the end.
    m_releases.erase(std::remove_if(m_releases.begin(), m_releases.end(),
                                    [](const QDBusPendingCall &call) { return call.isFinished(); }),
                     m_releases.end());
}

void SessionIdleInhibitor::serviceRegistered(const QString &name)
{
    for (Service &service : m_services) {
        if (!m_wanted || name != QLatin1String(service.name) || service.cookie)
            continue;
        if (service.pending)
            service.appeared = true;
        else
            ask(service);
    }
}

void SessionIdleInhibitor::serviceUnregistered(const QString &name)
{
    // Its inhibitions ended with it.
    for (Service &service : m_services) {
        // The cookie means nothing to the service's next instance, and while it stayed set
        // serviceRegistered() would not ask that instance.
        if (name == QLatin1String(service.name))
            service.cookie.reset();
    }
}

void SessionIdleInhibitor::reportWhenAnswered()
{
    // With both services asked, the first answer stops at the pending check below and the second
    // emits. Answers to requests made after the report, by serviceRegistered(), end here.
    if (!m_reportDue)
        return;
    QStringList holders;
    for (const Service &service : m_services) {
        if (service.pending)
            return;
        if (service.cookie)
            holders << QLatin1String(service.name);
    }
    m_reportDue = false;
    emit answered(holders);
}
