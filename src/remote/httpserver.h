#pragma once

#include "clock/clock.h"
#include "clock/clocktimer.h"
#include "httprequest.h"
#include "httpresponse.h"
#include "logthrottle.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSet>

#include <functional>
#include <mutex>

struct MHD_Daemon;
struct MHD_Connection;

// What a client may hold; tests shorten the times.
struct HttpLimits
{
    unsigned connectionsPerAddress = 4;
    // Once half the server's connections are open, each address may open
    // no more than this many new ones: no crowd of a few addresses can take
    // every slot.
    unsigned crowdedConnectionsPerAddress = 2;
    // The page asks twice a second: an idle connection is a dead one.
    unsigned idleSeconds = 5;
    // From the connection, or the previous answer on it, to the whole
    // request, body included.
    qint64 requestMs = 10 * 1000;
    // The same while others wait for a connection: a connection kept open
    // between requests, or one that trickles its headers, makes room.
    qint64 crowdedRequestMs = 2 * 1000;
    // Each address's share of the server's work: requests a second, and a
    // burst above that.
    double requestsPerSecond = 10;
    double requestBurst = 20;
};

// A small HTTP server on the library's own thread. Each complete request is
// handed to the thread of this object (the main thread), whose handler
// answers it; the connection waits, suspended, meanwhile. Every request is
// bounded: connections in all and per address (an IPv6 /64 counting as one),
// fewer per address once the server is half full, requests a second per
// address, idle time, the time from the connection (or the previous answer
// on it) to the complete request, much shorter while the server is crowded,
// header memory and body size. The library's repeated messages reach the
// log once, then as a count at most once a minute.
class HttpServer : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<HttpResponse(const HttpRequest &)>;

    static constexpr unsigned kMaxConnections = 64;
    // Request line and headers must fit in this, with room for the library's own use.
    static constexpr size_t kConnectionMemory = 32 * 1024;
    static constexpr qint64 kMaxBodyBytes = 16 * 1024;

    using Limits = HttpLimits;

    // The clock times the requests and the log's minutes.
    explicit HttpServer(Handler handler, QObject *parent = nullptr, Limits limits = {},
                        const Clock &clock = Clock::machine());
    ~HttpServer() override;

    // Any address (QHostAddress::Any) listens on every interface, IPv6 too
    // where the machine has it. Port 0 picks a free port.
    bool listen(const QHostAddress &address, quint16 port);
    void close();
    bool isListening() const { return m_daemon != nullptr; }
    quint16 port() const { return m_port; }

    const Limits &limits() const { return m_limits; }
    // Counts of the library's repeated messages waiting for their minute.
    void flushLog() { m_log.flush(); }

private:
    struct Exchange;
    struct Connection;
    // The library's callbacks, which reach the members below.
    friend struct HttpServerCallbacks;

    bool start(const QHostAddress &address, quint16 port, bool dualStack);
    bool handle(MHD_Connection *connection, const char *url, const char *method,
                const char *uploadData, size_t *uploadDataSize, void **context);
    void waitForMainThread(MHD_Connection *connection, Exchange *exchange);
    // On the main thread: answers the requests handed over.
    Q_INVOKABLE void answerReady();
    void answer(quint64 id, const HttpResponse &response);
    bool admit(const QHostAddress &peer);
    void opened(MHD_Connection *connection, void **socketContext);
    void closed(void **socketContext);
    void requestDone(MHD_Connection *connection);
    void cutLateRequests();
    // Takes one request from the address's share; false when it has none left.
    bool takeRequestShare(const QString &peerKey);
    bool crowded(qint64 nowNs) const;

    Handler m_handler;
    Limits m_limits;
    const Clock &m_clock;
    LogThrottle m_log;
    struct Share
    {
        double requests = 0;
        qint64 refilledNs = 0;
    };
    // Every open connection, the number per address (or /64) and each
    // address's share of requests. Guarded by m_mutex.
    QSet<Connection *> m_connections;
    QHash<QString, unsigned> m_perAddress;
    QHash<QString, Share> m_shares;
    // Until when the server counts as crowded: half the slots were taken
    // a moment ago.
    qint64 m_crowdedUntilNs = 0;
    // Looks for late requests at intervals of the clock.
    ClockTimer m_watchdog;
    MHD_Daemon *m_daemon = nullptr;
    quint16 m_port = 0;
    // Exchanges waiting for the main thread, each with its connection
    // suspended, and the ids of those it has yet to answer, oldest first.
    // Guarded by m_mutex, with m_closing. Every request reaches the main
    // thread through these, under the mutex, and a standard mutex is one
    // whose order the thread sanitizer sees: the queued call that wakes the
    // main thread carries no data of ours.
    std::mutex m_mutex;
    QHash<quint64, Exchange *> m_waiting;
    QList<quint64> m_ready;
    bool m_closing = false;
};
