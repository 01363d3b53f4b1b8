#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <mutex>

class QUdpSocket;

// Finds the results server without any configuration: listens on a fixed UDP
// port for the server's announcements and reports each one. It runs in a
// thread of its own (a WorkerThread), and listens from the moment that thread
// starts.
class HelloListener : public QObject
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

    // Run by the WorkerThread in the listener's thread.
    void threadStarted();
    void threadFinished();

signals:
    void hello(QString host, int port);

private slots:
    void bindToSocket();
    void readPendingDatagrams();

private:
    bool bindTo(quint16 port);
    void releaseSocket();

    QUdpSocket *m_socket = nullptr;
    // A child: it moves into the listener's thread with it.
    QTimer m_retryTimer{this};
    const quint16 m_port;
    const quint16 m_fallbackPort;
    const int m_retryIntervalMs;
    std::mutex m_threadEnd;
};
