/*
 * Answers as two desktop idle services on a test bus and lists the calls it gets. The exported
 * objects live in m_thread, so their slots run there even while the test's thread blocks; a slot
 * passes a Call to record(), which the test reads back through calls(). One mutex guards both the
 * list and the cookie counter between the two threads. A program can reach a service only once
 * serve() has succeeded for it.
 */
#include "standininhibitors.h"

#include <QDBusConnectionInterface>
#include <QMetaObject>

const QString StandInInhibitors::kFreedesktop = QStringLiteral("org.freedesktop.ScreenSaver");
const QString StandInInhibitors::kGnome = QStringLiteral("org.gnome.SessionManager");

namespace {

class FreedesktopScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    explicit FreedesktopScreenSaver(StandInInhibitors &record, QObject *parent)
        : QObject(parent)
        , m_record(record)
    {}

public slots:
    quint32 Inhibit(const QString &application, const QString &reason)
    {
        // The first Inhibit gets 42, as m_cookie starts at 41 and goes up before it is returned.
        // Both services draw from that one counter, so their cookies do not clash.
        const quint32 cookie = m_record.nextCookie();
        m_record.record({StandInInhibitors::kFreedesktop,
                         QStringLiteral("Inhibit"),
                         {application, reason},
                         cookie});
        return cookie;
    }
    // A cookie that was not granted is recorded too. The slot's name is the method's name on the
    // bus, and its spelling differs from the other service's Uninhibit.
    void UnInhibit(quint32 cookie)
    {
        m_record.record({StandInInhibitors::kFreedesktop, QStringLiteral("UnInhibit"), {}, cookie});
    }

private:
    StandInInhibitors &m_record;
};

class GnomeSessionManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")

public:
    explicit GnomeSessionManager(StandInInhibitors &record, QObject *parent)
        : QObject(parent)
        , m_record(record)
    {}

public slots:
    quint32 Inhibit(const QString &application, quint32 toplevel, const QString &reason,
                    quint32 flags)
    {
        const quint32 cookie = m_record.nextCookie();
        m_record.record({StandInInhibitors::kGnome,
                         QStringLiteral("Inhibit"),
                         {application, toplevel, reason, flags},
                         cookie});
        return cookie;
    }
    void Uninhibit(quint32 cookie)
    {
        m_record.record({StandInInhibitors::kGnome, QStringLiteral("Uninhibit"), {}, cookie});
    }

private:
    StandInInhibitors &m_record;
};

} // namespace

StandInInhibitors::StandInInhibitors(const QString &busAddress)
    : m_connectionName(QStringLiteral("standins-%1").arg(quintptr(this)))
    , m_bus(QDBusConnection::connectToBus(busAddress, m_connectionName))
{
    m_thread.start();
    // No parent, as an object that has one cannot be moved to another thread.
    m_objects = new QObject;
    m_objects->moveToThread(&m_thread);
}

StandInInhibitors::~StandInInhibitors()
{
    m_bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
    m_bus.unregisterObject(QStringLiteral("/org/gnome/SessionManager"));
    // The served objects go with m_objects as its children, in the thread they live in. This must
    // come before quit(): with no event loop running, the blocking call would not return.
    QMetaObject::invokeMethod(
        m_objects, [this] { delete m_objects; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool StandInInhibitors::serve(const QString &service)
{
    if (!m_bus.isConnected())
        return false;
    QObject *object = nullptr;
    QString path;
    // Made in the thread that answers for them.
    QMetaObject::invokeMethod(
        m_objects,
        [&] {
            // Any name but kFreedesktop gets the GNOME object. The call blocks, so the locals
            // captured by reference are filled in before they are used below.
            if (service == kFreedesktop) {
                object = new FreedesktopScreenSaver(*this, m_objects);
                path = QStringLiteral("/org/freedesktop/ScreenSaver");
            } else {
                object = new GnomeSessionManager(*this, m_objects);
                path = QStringLiteral("/org/gnome/SessionManager");
            }
        },
        Qt::BlockingQueuedConnection);
    // The object goes first, so that a program that sees the name finds something at the path.
    return m_bus.registerObject(path, object, QDBusConnection::ExportAllSlots) &&
           m_bus.registerService(service);
}

QList<StandInInhibitors::Call> StandInInhibitors::calls() const
{
    QMutexLocker lock(&m_mutex);
    return m_calls;
}

QList<StandInInhibitors::Call> StandInInhibitors::calls(const QString &service,
                                                        const QString &method) const
{
    QList<Call> result;
    // calls() locks and returns a copy; holding the lock here as well would deadlock, as the mutex
    // is not recursive.
    for (const Call &call : calls()) {
        if (call.service == service && call.method == method)
            result << call;
    }
    return result;
}

void StandInInhibitors::record(const Call &call)
{
    QMutexLocker lock(&m_mutex);
    m_calls << call;
}

quint32 StandInInhibitors::nextCookie()
{
    QMutexLocker lock(&m_mutex);
    return ++m_cookie;
}

#include "standininhibitors.moc"
