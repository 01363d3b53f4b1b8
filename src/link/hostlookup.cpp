/*
 * Resolves a host name in a detached thread and posts the answer to the receiver's thread. The
 * thread and the posted call share ownership of Shared, which can therefore outlive the
 * HostLookup. Delivery and destruction both clear receiver under the mutex, and a null receiver
 * stops an answer still on its way.
 */
#include "hostlookup.h"

#include <QMetaObject>
#include <QObject>
#include <QUrl>

#include <mutex>
#include <thread>

#include <netdb.h>
#include <sys/socket.h>

struct HostLookup::Shared
{
    std::mutex mutex;
    QObject *receiver = nullptr; // null once cancelled
    Done done;
};

QList<QHostAddress> HostLookup::systemResolver(const QString &host)
{
    const QByteArray ace = QUrl::toAce(host);
    if (ace.isEmpty())
        return {};
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type, getaddrinfo() may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(ace.constData(), nullptr, &hints, &found) != 0)
        return {};
    QList<QHostAddress> addresses;
    for (const addrinfo *entry = found; entry; entry = entry->ai_next) {
        const QHostAddress address(entry->ai_addr);
        if (!address.isNull() && !addresses.contains(address))
            addresses.append(address);
    }
    ::freeaddrinfo(found);
    return addresses;
}

HostLookup::HostLookup(const Resolver &resolver, const QString &host, QObject *receiver, Done done)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->receiver = receiver;
    m_shared->done = std::move(done);
    // The resolver and the host are captured by copy because the thread may outlive the caller's
    // arguments.
    std::thread([shared = m_shared, resolver, host] {
        const QList<QHostAddress> addresses = resolver(host);
        std::lock_guard<std::mutex> lock(shared->mutex);
        if (!shared->receiver)
            return;
        // Posted while the receiver is known to exist; the call checks again
        // in case the lookup was cancelled in between.
        QMetaObject::invokeMethod(
            shared->receiver,
            [shared, addresses] {
                Done done;
                {
                    std::lock_guard<std::mutex> lock(shared->mutex);
                    if (!shared->receiver)
                        return;
                    shared->receiver = nullptr;
                    // Moved out so that it runs after the lock is released: the callback may
                    // destroy the HostLookup, whose destructor takes this same mutex.
                    done = std::move(shared->done);
                }
                done(addresses);
            },
            Qt::QueuedConnection);
    }).detach();
}

HostLookup::~HostLookup()
{
    // The resolver runs without this lock, so cancelling does not wait for a slow lookup.
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->receiver = nullptr;
    m_shared->done = nullptr;
}
