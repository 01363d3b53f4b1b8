#pragma once

#include "documentframer.h"
#include "hostlookup.h"
#include "linktimings.h"
#include "logpace.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <mutex>
#include <optional>

// The TCP client that receives the results documents. It runs in a thread of
// its own (a WorkerThread), so that it accepts connection requests and reads
// documents whatever the main thread is doing. It never sends anything.
//
// A connection attempt never blocks the thread: announcements, documents and a
// request to close are handled while an attempt is under way. At most one
// attempt runs, and at most one waits, for the newest endpoint announced.
//
// A server that vanishes without closing the connection is noticed within
// LinkTimings::silenceLimit(): the kernel asks it for a sign of life after a
// silence, and the connection ends as if the server had closed it.
class SocketAdapter : public QObject
{
    Q_OBJECT

public:
    explicit SocketAdapter(LinkTimings timings = LinkTimings(),
                           qsizetype documentLimit = DocumentFramer::kDefaultLimit,
                           HostLookup::Resolver resolver = &HostLookup::systemResolver);
    ~SocketAdapter() override;

    // Run by the WorkerThread in the adapter's thread.
    void threadStarted() {}
    void threadFinished();

    // Safe from any thread: the start-up routine reads both once while the
    // adapter's thread may be completing a connection or a document.
    bool isConnected() const;
    // The announced host of the open connection; empty when there is none.
    QString connectedHost() const;
    QJsonDocument lastDocument() const;

signals:
    void connected(QString host);
    void disconnected(QString error);
    // Emitted in the adapter's thread for every document: a receiver that may
    // fall behind takes them through a DocumentMailbox.
    void incomingJsonDocument(QJsonDocument jsonDoc);
    void closed();

public slots:
    void connectToServer(QString host = QString(), int port = 0);
    void disconnectedFromServer();
    void read();
    void close();

private:
    struct Endpoint
    {
        QString host;
        int port = 0;
        bool operator==(const Endpoint &other) const
        {
            return host == other.host && port == other.port;
        }
    };
    enum class State { Idle, LookingUp, Connecting, Connected };

    void startAttempt(const Endpoint &endpoint);
    void connectToAddresses(const QList<QHostAddress> &addresses);
    void attemptSucceeded();
    void watchForSilence();
    void noteConnectionError(QAbstractSocket::SocketError error);
    void attemptError();
    void failAttempt();
    void endAttempt();
    void resetSocket();
    DocumentFramer::Outcome frameUpToEndOfDocument();
    void handleCompleteDocument();
    void setConnectedFlag(bool connected, const QString &host = QString());
    void setLastDocument(const QJsonDocument &document);
    void flushPacedLogs();
    bool logReads();
    bool logParseError();

    // What was read since the last line about it: a server may send
    // thousands of documents a second, and the log gets one line a second.
    struct ReadCounts
    {
        qint64 bytes = 0;
        qint64 reads = 0;
        qint64 documents = 0;
        qint64 notJson = 0;
    };
    // The first parse error since the last one logged, as the parser tells
    // it; empty when there is none.
    struct ParseError
    {
        QString text;
        qint64 offset = 0;
    };

    const LinkTimings m_timings;
    // Children: they move into the adapter's thread with it.
    QTcpSocket m_socket{this};
    DocumentFramer m_framer;
    HostLookup::Resolver m_resolver;
    std::unique_ptr<HostLookup> m_lookup;
    QTimer m_attemptTimer{this};
    ReadCounts m_readCounts;
    LogPace m_readLog{[this] { return logReads(); }, this};
    ParseError m_parseError;
    LogPace m_parseErrorLog{[this] { return logParseError(); }, this};
    State m_state = State::Idle;
    Endpoint m_attempt;
    // The newest endpoint announced while an attempt was under way.
    std::optional<Endpoint> m_nextAttempt;
    QList<QHostAddress> m_remainingAddresses;
    bool m_closing = false;
    // Why the open connection failed, when it did not end by the server's
    // choice.
    QString m_connectionError;

    // Guards the members below, which the main thread reads at start-up.
    mutable std::mutex m_mutex;
    bool m_connected = false;
    QString m_connectedHost;
    QJsonDocument m_lastDocument;
};
