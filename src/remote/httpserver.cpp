/*
 * Runs libmicrohttpd on its internal thread and has requests answered in this object's thread. The
 * library's thread gathers a request in handle(), suspends its connection and puts its id in
 * m_ready; answerReady() runs the handler, and answer() stores the response and resumes the
 * connection, after which handle() is called again and queues it. m_mutex guards the tables that
 * both threads use. Connections are limited per address, requests by a share per address, and the
 * watchdog cuts those that do not complete in time. close() must release every suspended
 * connection before the library stops.
 */
#include "httpserver.h"

#include "peerkey.h"

#include <QDebug>

#include <arpa/inet.h>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

#include <microhttpd.h>

// One request, from the first call of handle() until onCompleted deletes it. The library carries
// it in its context pointer; m_waiting also lists it, but only while its connection is suspended.
struct HttpServer::Exchange
{
    // Stands for the request while the lock is not held: answer() looks it up again instead of
    // keeping a pointer that may be gone.
    quint64 id = 0;
    MHD_Connection *connection = nullptr;
    HttpRequest request;
    // Set by the main thread before it resumes the connection.
    std::optional<HttpResponse> response;
};

namespace {

// Every answer carries these: no framing by another site, no guessing of
// types, nothing cached, no address leaked to a link.
const std::pair<const char *, const char *> kCommonHeaders[] = {
    {"X-Content-Type-Options", "nosniff"},
    {"X-Frame-Options", "DENY"},
    {"Content-Security-Policy",
     "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'; form-action 'self'"},
    {"Referrer-Policy", "no-referrer"},
    {"Cache-Control", "no-store"},
};

bool isAcceptedMethod(const QByteArray &method)
{
    return method == "GET" || method == "HEAD" || method == "POST" || method == "PUT";
}

MHD_Result collectHeader(void *headers, MHD_ValueKind, const char *name, const char *value)
{
    auto *map = static_cast<QHash<QByteArray, QByteArray> *>(headers);
    // A header name sent twice keeps its last value, and a header without a value is stored as
    // empty.
    map->insert(QByteArray(name).toLower(), QByteArray(value ? value : ""));
    return MHD_YES;
}

bool queue(MHD_Connection *connection, const HttpResponse &answer)
{
    // The library sends the body after this returns, when the answer may no longer exist, so it
    // takes its own copy.
    MHD_Response *response = MHD_create_response_from_buffer(
        size_t(answer.body.size()), const_cast<char *>(answer.body.constData()),
        MHD_RESPMEM_MUST_COPY);
    if (!response)
        return false;
    if (!answer.contentType.isEmpty())
        MHD_add_response_header(response, "Content-Type", answer.contentType.constData());
    for (const auto &header : answer.headers)
        MHD_add_response_header(response, header.first.constData(), header.second.constData());
    for (const auto &header : kCommonHeaders)
        MHD_add_response_header(response, header.first, header.second);
    const MHD_Result queued = MHD_queue_response(connection, unsigned(answer.status), response);
    // Gives up only this function's reference; a queued response is held by the library until it
    // is sent.
    MHD_destroy_response(response);
    return queued == MHD_YES;
}

// How often late requests are looked for.
constexpr qint64 kWatchdogIntervalNs = 250 * Clock::kNsPerMs;
// How long the server stays crowded after the last sign of it.
constexpr qint64 kCrowdedForNs = 5000 * Clock::kNsPerMs;

} // namespace

// The watchdog's record of one socket, which may carry several requests in turn. Made in opened(),
// deleted in closed(), and in between shared by both threads under m_mutex.
struct HttpServer::Connection
{
    // Stays -1 when the library names no socket; the watchdog passes over such a connection.
    int fd = -1;
    QString peerKey;
    // Since the connection, or the previous answer on it, on the server's
    // clock.
    qint64 sinceNs = 0;
    // The whole request arrived: its answer is the display's business.
    bool complete = false;
    // Already shut down and waiting for the library to close it, so that it is not shut down and
    // counted again at the next pass.
    bool cut = false;
};

// Turns the library's C callbacks into calls on the server, which each receives as `self`. MHD_NO
// from onRequest ends the connection, from onAccept refuses it.
struct HttpServerCallbacks
{
    static MHD_Result onRequest(void *self, MHD_Connection *connection, const char *url,
                                const char *method, const char *, const char *uploadData,
                                size_t *uploadDataSize, void **context)
    {
        return static_cast<HttpServer *>(self)->handle(connection, url, method, uploadData,
                                                       uploadDataSize, context)
                   ? MHD_YES
                   : MHD_NO;
    }

    static void onCompleted(void *self, MHD_Connection *connection, void **context,
                            MHD_RequestTerminationCode)
    {
        // Runs however the request ended, so an exchange is freed after a broken connection as
        // well as after an answer.
        delete static_cast<HttpServer::Exchange *>(*context);
        *context = nullptr;
        static_cast<HttpServer *>(self)->requestDone(connection);
    }

    static MHD_Result onAccept(void *self, const sockaddr *address, socklen_t)
    {
        return static_cast<HttpServer *>(self)->admit(QHostAddress(address)) ? MHD_YES : MHD_NO;
    }

    static void onConnection(void *self, MHD_Connection *connection, void **socketContext,
                             MHD_ConnectionNotificationCode code)
    {
        auto *server = static_cast<HttpServer *>(self);
        if (code == MHD_CONNECTION_NOTIFY_STARTED)
            server->opened(connection, socketContext);
        else
            server->closed(socketContext);
    }

    // The library's messages, one of each kind, then counted.
    static void onMessage(void *self, const char *format, va_list arguments)
    {
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        // The format, not the finished text, is the kind: messages that differ only in their
        // values count together. A text longer than the buffer is cut short.
        static_cast<HttpServer *>(self)->m_log.message(QString::fromLatin1(format),
                                                       QString::fromLocal8Bit(text).trimmed());
    }
};

HttpServer::HttpServer(Handler handler, QObject *parent, Limits limits, const Clock &clock)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_limits(limits)
    , m_clock(clock)
    , m_log(clock)
    , m_watchdog(clock, [this] { cutLateRequests(); })
{}

HttpServer::~HttpServer()
{
    // Stops the library's thread while the members its callbacks use still exist.
    close();
}

bool HttpServer::listen(const QHostAddress &address, quint16 port)
{
    close();
    // For any address, IPv4 and IPv6 are tried on one socket first; where that cannot start, as on
    // a system without IPv6, IPv4 alone is tried.
    if (address == QHostAddress::Any)
        return start(address, port, true) || start(QHostAddress::AnyIPv4, port, false);
    return start(address, port, false);
}

bool HttpServer::start(const QHostAddress &address, quint16 port, bool dualStack)
{
    unsigned flags = MHD_USE_AUTO_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
    // Both live to the end of the function because bindAddress points to one of them while the
    // daemon starts.
    sockaddr_in v4{};
    sockaddr_in6 v6{};
    const sockaddr *bindAddress = nullptr;
    // No address is set here: the library then binds the port on all interfaces.
    if (dualStack) {
        flags |= MHD_USE_DUAL_STACK;
    } else if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        flags |= MHD_USE_IPv6;
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&v6.sin6_addr, bytes.c, sizeof bytes.c);
        bindAddress = reinterpret_cast<const sockaddr *>(&v6);
    } else {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(port);
        v4.sin_addr.s_addr = htonl(address.toIPv4Address());
        bindAddress = reinterpret_cast<const sockaddr *>(&v4);
    }

    // The logger first, so that the library's messages all reach our log.
    std::vector<MHD_OptionItem> options = {
        {MHD_OPTION_EXTERNAL_LOGGER, reinterpret_cast<intptr_t>(&HttpServerCallbacks::onMessage),
         this},
        {MHD_OPTION_CONNECTION_LIMIT, intptr_t(kMaxConnections), nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, intptr_t(m_limits.idleSeconds), nullptr},
        {MHD_OPTION_NOTIFY_CONNECTION,
         reinterpret_cast<intptr_t>(&HttpServerCallbacks::onConnection), this},
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, intptr_t(kConnectionMemory), nullptr},
        {MHD_OPTION_STRICT_FOR_CLIENT, 1, nullptr},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&HttpServerCallbacks::onCompleted),
         this},
    };
    if (bindAddress)
        options.push_back({MHD_OPTION_SOCK_ADDR, 0, const_cast<sockaddr *>(bindAddress)});
    options.push_back({MHD_OPTION_END, 0, nullptr});

    m_daemon = MHD_start_daemon(flags, port, &HttpServerCallbacks::onAccept, this,
                                &HttpServerCallbacks::onRequest, this, MHD_OPTION_ARRAY,
                                options.data(), MHD_OPTION_END);
    if (!m_daemon)
        return false;
    m_watchdog.startIn(kWatchdogIntervalNs);
    const MHD_DaemonInfo *info = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT);
    // For port 0 the system picks a free port, so the real one is read back from the daemon.
    m_port = info ? info->port : port;
    return true;
}

void HttpServer::close()
{
    if (!m_daemon)
        return;
    m_watchdog.stop();
    {
        // The library must not be stopped with a connection suspended.
        std::unique_lock<std::mutex> lock(m_mutex);
        // A request that completes from now on is answered 503 in waitForMainThread() instead of
        // being suspended, as nobody would resume it.
        m_closing = true;
        for (Exchange *exchange : qAsConst(m_waiting)) {
            exchange->response = HttpResponse::error(503, QStringLiteral("Arrêt en cours"));
            MHD_resume_connection(exchange->connection);
        }
        m_waiting.clear();
        m_ready.clear();
    }
    // The lock must be free here: stopping waits for the library's thread, whose last callbacks
    // take it in closed() and requestDone().
    MHD_stop_daemon(m_daemon);
    m_daemon = nullptr;
    m_port = 0;
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Only after the thread has ended, so that a later listen() starts with requests accepted
    // again.
    m_closing = false;
}

// Called several times for one request: first with the headers alone, then for each block of the
// body, then with no data once all has arrived, and once more after the connection is resumed.
// Returning true without queuing an answer asks for the next step; false ends the connection.
bool HttpServer::handle(MHD_Connection *connection, const char *url, const char *method,
                        const char *uploadData, size_t *uploadDataSize, void **context)
{
    auto *exchange = static_cast<Exchange *>(*context);
    if (!exchange) {
        // Shared by all servers in the process, hence atomic: each may call this from its own
        // library thread.
        static std::atomic<quint64> nextId{1};
        exchange = new Exchange;
        exchange->id = nextId++;
        exchange->connection = connection;
        exchange->request.method = QByteArray(method);
        exchange->request.path = QByteArray(url);
        MHD_get_connection_values(connection, MHD_HEADER_KIND, &collectHeader,
                                  &exchange->request.headers);
        if (const MHD_ConnectionInfo *info =
                MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS))
            exchange->request.peer = QHostAddress(info->client_addr);
        *context = exchange;
        // Refused before a byte of the body is read.
        if (!takeRequestShare(PeerKey::of(exchange->request.peer))) {
            HttpResponse tooMany =
                HttpResponse::error(429, QStringLiteral("Trop de requêtes : réessayez"));
            tooMany.headers.append({QByteArray("Retry-After"), QByteArray("1")});
            return queue(connection, tooMany);
        }
        if (!isAcceptedMethod(exchange->request.method))
            return queue(connection, HttpResponse::error(405, QStringLiteral("Méthode refusée")));
        // A missing or unreadable length passes this check; the size is then checked as the body
        // arrives.
        bool sized = false;
        const qint64 length = exchange->request.header("content-length").toLongLong(&sized);
        if (sized && length > kMaxBodyBytes)
            return queue(connection,
                         HttpResponse::error(413, QStringLiteral("Requête trop longue")));
        return true;
    }
    std::optional<HttpResponse> response;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        response = exchange->response;
    }
    if (response)
        return queue(connection, *response);
    // A body sent without a length and too long ends the connection; one
    // too slow is cut by the watchdog.
    if (*uploadDataSize > 0) {
        if (exchange->request.body.size() + qint64(*uploadDataSize) > kMaxBodyBytes)
            return false;
        // Setting the size to zero below tells the library that the whole block was taken; bytes
        // left over would be offered again.
        exchange->request.body.append(uploadData, int(*uploadDataSize));
        *uploadDataSize = 0;
        return true;
    }
    // No data and no answer yet: the request is whole.
    waitForMainThread(connection, exchange);
    return true;
}

void HttpServer::waitForMainThread(MHD_Connection *connection, Exchange *exchange)
{
    // Held from the entry in m_waiting past the suspension, so that answer() cannot resume a
    // connection that is not suspended yet.
    std::unique_lock<std::mutex> lock(m_mutex);
    if (const MHD_ConnectionInfo *info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT)) {
        // From here the time spent is the handler's, and the watchdog must leave the connection
        // alone.
        if (auto *state = static_cast<Connection *>(info->socket_context))
            state->complete = true;
    }
    if (m_closing) {
        exchange->response = HttpResponse::error(503, QStringLiteral("Arrêt en cours"));
        lock.unlock();
        queue(connection, *exchange->response);
        return;
    }
    m_waiting.insert(exchange->id, exchange);
    MHD_suspend_connection(connection);
    // One wake-up for as many requests as arrive before the main thread
    // takes them.
    const bool wake = m_ready.isEmpty();
    // Tested and appended under the lock with which answerReady() finds the list empty, so a
    // request is either taken by the running loop or wakes a new one.
    m_ready.append(exchange->id);
    lock.unlock();
    if (wake)
        QMetaObject::invokeMethod(this, "answerReady", Qt::QueuedConnection);
}

void HttpServer::answerReady()
{
    for (;;) {
        quint64 id = 0;
        HttpRequest request;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_ready.isEmpty())
                return;
            id = m_ready.takeFirst();
            const Exchange *exchange = m_waiting.value(id);
            if (!exchange)
                continue;
            // Copied, so that the handler runs without the lock and the library's thread can go on
            // reading other requests meanwhile.
            request = exchange->request;
        }
        answer(id, m_handler(request));
    }
}

void HttpServer::answer(quint64 id, const HttpResponse &response)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Taking the exchange out settles who answers: a second answer, or one that comes after
    // close(), finds nothing and is dropped.
    Exchange *exchange = m_waiting.take(id);
    if (!exchange)
        return;
    // Before the resume, which makes the library call handle() again to look for it.
    exchange->response = response;
    MHD_resume_connection(exchange->connection);
}

bool HttpServer::admit(const QHostAddress &peer)
{
    const qint64 now = m_clock.nowNs();
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_connections.size() >= int(kMaxConnections / 2))
        m_crowdedUntilNs = now + kCrowdedForNs;
    // The smaller of the two, so that crowding never raises the limit.
    const unsigned limit =
        crowded(now) ? qMin(m_limits.crowdedConnectionsPerAddress, m_limits.connectionsPerAddress)
                     : m_limits.connectionsPerAddress;
    // Only open connections are counted, this one not yet: with a limit of 8, a ninth at the same
    // time is refused.
    if (m_perAddress.value(PeerKey::of(peer)) < limit)
        return true;
    lock.unlock();
    m_log.message(
        QStringLiteral("per address"),
        QStringLiteral("connection refused: %1 already open from one address").arg(limit));
    return false;
}

// The caller holds m_mutex. Each sighting of a half full table moves the end on: one at 10 s keeps
// the server crowded until 15 s.
bool HttpServer::crowded(qint64 nowNs) const
{
    return nowNs < m_crowdedUntilNs;
}

// A bucket per address, refilled at the rate of its share.
bool HttpServer::takeRequestShare(const QString &peerKey)
{
    const qint64 now = m_clock.nowNs();
    std::unique_lock<std::mutex> lock(m_mutex);
    auto share = m_shares.find(peerKey);
    // An address not seen before starts with a full bucket.
    if (share == m_shares.end())
        share = m_shares.insert(peerKey, Share{m_limits.requestBurst, now});
    const double seconds = double(now - share->refilledNs) / (1000.0 * Clock::kNsPerMs);
    // With a burst of 20 and 5 requests a second, an empty bucket holds 2 after 0.4 s, and never
    // more than 20 however long the address was quiet.
    share->requests =
        qMin(m_limits.requestBurst, share->requests + seconds * m_limits.requestsPerSecond);
    share->refilledNs = now;
    // A refused request costs nothing, and the fraction in the bucket is kept, so trying again
    // early does not delay the refill.
    if (share->requests >= 1) {
        share->requests -= 1;
        return true;
    }
    lock.unlock();
    m_log.message(QStringLiteral("request share"),
                  QStringLiteral("request refused: more than %1 a second from one address")
                      .arg(m_limits.requestsPerSecond));
    return false;
}

// The library calls this, then `closed`, on its own thread, one connection
// after another, and closes the socket only after `closed`: the watchdog may
// shut down the socket of any connection it finds in the table.
void HttpServer::opened(MHD_Connection *connection, void **socketContext)
{
    auto *state = new Connection;
    if (const MHD_ConnectionInfo *info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD))
        state->fd = info->connect_fd;
    if (const MHD_ConnectionInfo *info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS))
        state->peerKey = PeerKey::of(QHostAddress(info->client_addr));
    state->sinceNs = m_clock.nowNs();
    *socketContext = state;
    // The record is filled in before it enters the table, where the watchdog can see it.
    std::unique_lock<std::mutex> lock(m_mutex);
    m_connections.insert(state);
    ++m_perAddress[state->peerKey];
}

void HttpServer::closed(void **socketContext)
{
    auto *state = static_cast<Connection *>(*socketContext);
    if (!state)
        return;
    *socketContext = nullptr;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_connections.remove(state);
    const auto count = m_perAddress.find(state->peerKey);
    // An address without connections leaves the table, which also lets the watchdog forget its
    // share.
    if (count != m_perAddress.end() && --count.value() == 0)
        m_perAddress.erase(count);
    // Already out of the table and still under the lock, so the watchdog cannot be using it.
    delete state;
}

// A request answered: the next one on the connection has its own time.
void HttpServer::requestDone(MHD_Connection *connection)
{
    const MHD_ConnectionInfo *info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    if (!info || !info->socket_context)
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    auto *state = static_cast<Connection *>(info->socket_context);
    // A connection kept open is timed from here even if no further request begins: it is cut like
    // one whose request is slow.
    state->sinceNs = m_clock.nowNs();
    state->complete = false;
}

// Idle time alone does not end a client that sends a byte now and then: the
// whole request must arrive in time.
void HttpServer::cutLateRequests()
{
    const qint64 now = m_clock.nowNs();
    int late = 0;
    int idle = 0;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Looked at here as well as in admit(), so that a table that stays half full counts as
        // crowded even when nobody new connects.
        if (m_connections.size() >= int(kMaxConnections / 2))
            m_crowdedUntilNs = now + kCrowdedForNs;
        const bool busy = crowded(now);
        for (Connection *state : qAsConst(m_connections)) {
            if (state->complete || state->cut || state->fd < 0)
                continue;
            const qint64 waited = now - state->sinceNs;
            const bool isLate = waited > m_limits.requestMs * Clock::kNsPerMs;
            // With limits of 10 s and 2 s, a connection that has waited 3 s is cut only while the
            // server is crowded, one that has waited 11 s in any case.
            if (!isLate && !(busy && waited > m_limits.crowdedRequestMs * Clock::kNsPerMs))
                continue;
            ::shutdown(state->fd, SHUT_RDWR);
            // The socket is shut down, not closed: its descriptor belongs to the library, which
            // notices the end and calls closed() itself.
            state->cut = true;
            ++(isLate ? late : idle);
        }
        // The shares of addresses gone quiet are full again: forgotten.
        for (auto it = m_shares.begin(); it != m_shares.end();) {
            const double seconds = double(now - it->refilledNs) / (1000.0 * Clock::kNsPerMs);
            const bool full =
                it->requests + seconds * m_limits.requestsPerSecond >= m_limits.requestBurst;
            // Dropping a full bucket loses nothing, as a new one starts full too. An address with
            // open connections keeps its own.
            it = full && !m_perAddress.contains(it.key()) ? m_shares.erase(it) : std::next(it);
        }
    }
    // Logged after the lock is released, from the counts taken under it, so that writing the log
    // does not hold up the library's thread.
    for (int i = 0; i < late; ++i)
        m_log.message(QStringLiteral("late request"),
                      QStringLiteral("connection closed: request not complete within %1 s")
                          .arg(m_limits.requestMs / 1000.0));
    for (int i = 0; i < idle; ++i)
        m_log.message(QStringLiteral("crowded"),
                      QStringLiteral("connection closed while others wait: no request within %1 s")
                          .arg(m_limits.crowdedRequestMs / 1000.0));
    m_log.flush();
    // Armed again only at the end of a pass, so passes do not overlap.
    m_watchdog.startIn(kWatchdogIntervalNs);
}
