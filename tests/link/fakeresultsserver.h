#pragma once

#include <QByteArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// The document service of a results server, on a free port of loopback or of
// the address given.
class FakeResultsServer : public QObject
{
    Q_OBJECT

public:
    explicit FakeResultsServer(const QHostAddress &address = QHostAddress::LocalHost);

    QString host() const { return m_server.serverAddress().toString(); }
    quint16 port() const { return m_server.serverPort(); }
    int connectionCount() const { return m_connectionCount; }

    // Waits for the adapter to connect; false on time-out.
    bool waitForViewer();
    // Whether a viewer has connected so far, asking the kernel now: a
    // connection to loopback is complete when the viewer's call to connect
    // returns, before any event reports it.
    bool hasViewerKnocked();
    // Writes and flushes each chunk on its own, so that they tend to arrive
    // in separate segments.
    void send(const QList<QByteArray> &chunks);
    void send(const QByteArray &bytes) { send(QList<QByteArray>{bytes}); }
    // Sends one document followed by the end-of-document byte, as a results
    // server does.
    void sendDocument(const QByteArray &document);
    // The server goes away: the viewer's connection ends.
    void dropViewer();
    void stopListening() { m_server.close(); }

private:
    void acceptViewer();

    QTcpServer m_server;
    QPointer<QTcpSocket> m_viewer;
    int m_connectionCount = 0;
};
