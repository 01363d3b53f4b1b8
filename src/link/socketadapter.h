#pragma once

#include "documentframer.h"

#include <QJsonDocument>
#include <QString>
#include <QTcpSocket>
#include <QThread>

#include <mutex>

// The TCP client that receives the results documents. It lives in a thread of
// its own: the constructor moves it there and starts the thread, so it accepts
// connection requests from the moment it exists. It never sends anything.
class SocketAdapter : public QThread
{
    Q_OBJECT

public:
    static constexpr int kConnectTimeoutMs = 5000;

    explicit SocketAdapter(qsizetype documentLimit = DocumentFramer::kDefaultLimit);
    ~SocketAdapter() override;

    // Safe from any thread: the start-up routine reads both once while this
    // thread may be completing a connection or a document.
    bool isConnected() const;
    // The announced host of the open connection; empty when there is none.
    QString connectedHost() const;
    QJsonDocument lastDocument() const;

signals:
    void connected(QString host);
    void disconnected(QString error);
    void incomingJsonDocument(QJsonDocument jsonDoc);
    void closed();

public slots:
    void connectToServer(QString host = QString(), int port = 0);
    void disconnectedFromServer();
    void read();
    void close();

private slots:
    void releaseSocket();

private:
    bool attemptConnection(const QString &host, int port);
    void failAttempt(const QString &host, int port);
    void resetSocket();
    DocumentFramer::Outcome frameUpToEndOfDocument();
    void handleCompleteDocument();
    void setConnectedFlag(bool connected, const QString &host = QString());
    void setLastDocument(const QJsonDocument &document);

    QTcpSocket m_socket;
    DocumentFramer m_framer;
    bool m_closing = false;

    // Guards the members below, which the main thread reads at start-up.
    mutable std::mutex m_mutex;
    bool m_connected = false;
    QString m_connectedHost;
    QJsonDocument m_lastDocument;
};
