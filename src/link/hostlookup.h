#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QObject;

// Looks a host name up without ever holding anyone up. The system's resolver
// can block for many seconds when no name server answers, and Qt's own lookups
// are waited for when the application ends; so each lookup runs in a thread of
// its own that nobody waits for. Its answer reaches the receiver's thread
// unless the lookup was cancelled (or destroyed) first.
class HostLookup
{
public:
    // Blocking: returns the addresses of a host, empty when there are none.
    using Resolver = std::function<QList<QHostAddress>(const QString &host)>;
    using Done = std::function<void(const QList<QHostAddress> &addresses)>;

    static QList<QHostAddress> systemResolver(const QString &host);

    // `done` is called in the thread of `receiver`, at most once.
    HostLookup(const Resolver &resolver, const QString &host, QObject *receiver, Done done);
    ~HostLookup();
    HostLookup(const HostLookup &) = delete;
    HostLookup &operator=(const HostLookup &) = delete;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};
