#pragma once

#include "announcement.h"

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
    // How long the listener waits before it tries both ports again, when
    // other programs hold them.
    static constexpr int kRetryIntervalMs = 3000;

    // The ports are where results servers announce themselves; the retry
    // interval is the listener's own. Tests pass their own values.
    explicit HelloListener(quint16 port = Announcement::kPort,
                           quint16 fallbackPort = Announcement::kFallbackPort,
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
