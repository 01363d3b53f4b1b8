#pragma once

#include <QDBusConnection>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QVariantList>

// Stand-ins for the desktop session's idle inhibitors, on a bus of the
// test's own: org.freedesktop.ScreenSaver and org.gnome.SessionManager, each
// registered when asked. They record every call, grant each Inhibit a cookie
// of its own and answer from a thread of their own, so that a program that
// waits for their answer on the test's thread gets it.
class StandInInhibitors
{
public:
    struct Call
    {
        QString service;
        QString method;
        QVariantList arguments;
        quint32 cookie; // granted by Inhibit, or released
    };

    static const QString kFreedesktop;
    static const QString kGnome;

    explicit StandInInhibitors(const QString &busAddress);
    ~StandInInhibitors();

    // Takes the service's name on the bus; false when that failed.
    bool serve(const QString &service);
    QList<Call> calls() const;
    // The calls of one method of one service.
    QList<Call> calls(const QString &service, const QString &method) const;
    void record(const Call &call);
    quint32 nextCookie();

private:
    QThread m_thread;
    QString m_connectionName;
    QDBusConnection m_bus;
    QObject *m_objects = nullptr; // lives in m_thread
    mutable QMutex m_mutex;
    QList<Call> m_calls;
    quint32 m_cookie = 41;
};
