#pragma once

#include <QString>
#include <QThread>
#include <QTimer>

#include <mutex>

class QUdpSocket;

// Finds the results server without any configuration: listens on a fixed UDP
// port for the server's announcements and reports each one. It lives in a
// thread of its own, started by the constructor.
class HelloListener : public QThread
{
    Q_OBJECT

public:
    static constexpr quint16 kAnnouncementPort = 5433;
    static constexpr quint16 kFallbackPort = 5434;
    static constexpr int kRetryIntervalMs = 3000;

    // The ports and the retry interval are fixed by the results server; tests
    // pass their own.
    explicit HelloListener(quint16 port = kAnnouncementPort, quint16 fallbackPort = kFallbackPort,
                           int retryIntervalMs = kRetryIntervalMs);
    ~HelloListener() override;

signals:
    void hello(QString host, int port);

protected:
    void run() override;

private slots:
    void bindToSocket();
    void readPendingDatagrams();

private:
    bool bindTo(quint16 port);
    void releaseSocket();

    QUdpSocket *m_socket = nullptr;
    QTimer m_retryTimer;
    const quint16 m_port;
    const quint16 m_fallbackPort;
    const int m_retryIntervalMs;
    std::mutex m_threadEnd;
};
