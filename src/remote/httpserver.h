#pragma once

#include "httprequest.h"
#include "httpresponse.h"

#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QObject>

#include <functional>

struct MHD_Daemon;
struct MHD_Connection;

// A small HTTP server on the library's own thread. Each complete request is
// handed to the thread of this object (the main thread), whose handler
// answers it; the connection waits, suspended, meanwhile. Every request is
// bounded: connections in all and per address, idle time, total time, header
// memory and body size.
class HttpServer : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<HttpResponse(const HttpRequest &)>;

    static constexpr unsigned kMaxConnections = 64;
    static constexpr unsigned kMaxConnectionsPerAddress = 16;
    static constexpr unsigned kIdleTimeoutSeconds = 15;
    static constexpr qint64 kMaxRequestMs = 20 * 1000;
    // Request line and headers must fit in this, with room for the library's own use.
    static constexpr size_t kConnectionMemory = 32 * 1024;
    static constexpr qint64 kMaxBodyBytes = 16 * 1024;

    explicit HttpServer(Handler handler, QObject *parent = nullptr);
    ~HttpServer() override;

    // Any address (QHostAddress::Any) listens on every interface, IPv6 too
    // where the machine has it. Port 0 picks a free port.
    bool listen(const QHostAddress &address, quint16 port);
    void close();
    bool isListening() const { return m_daemon != nullptr; }
    quint16 port() const { return m_port; }

private:
    struct Exchange;
    // The library's callbacks, which reach the members below.
    friend struct HttpServerCallbacks;

    bool start(const QHostAddress &address, quint16 port, bool dualStack);
    bool handle(MHD_Connection *connection, const char *url, const char *method,
                const char *uploadData, size_t *uploadDataSize, void **context);
    void waitForMainThread(MHD_Connection *connection, Exchange *exchange);
    void answer(quint64 id, const HttpResponse &response);

    Handler m_handler;
    MHD_Daemon *m_daemon = nullptr;
    quint16 m_port = 0;
    // Exchanges waiting for the main thread, each with its connection
    // suspended. Guarded by m_mutex, with m_closing.
    QMutex m_mutex;
    QHash<quint64, Exchange *> m_waiting;
    bool m_closing = false;
};
