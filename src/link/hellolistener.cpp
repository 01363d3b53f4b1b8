#include "hellolistener.h"

#include "announcement.h"

#include <QDebug>
#include <QHostAddress>
#include <QUdpSocket>

HelloListener::HelloListener(quint16 port, quint16 fallbackPort, int retryIntervalMs)
    : m_port(port)
    , m_fallbackPort(fallbackPort)
    , m_retryIntervalMs(retryIntervalMs)
{
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &HelloListener::bindToSocket);
}

HelloListener::~HelloListener()
{
    // Pairs with the lock taken as the thread ends: an ordering that
    // ThreadSanitizer can see, unlike the one inside QThread::wait().
    std::lock_guard<std::mutex> lock(m_threadEnd);
}

void HelloListener::threadStarted()
{
    bindToSocket();
}

void HelloListener::threadFinished()
{
    // The socket and the timer belong to the listener's thread: release them
    // there.
    m_retryTimer.stop();
    delete m_socket;
    m_socket = nullptr;
    std::lock_guard<std::mutex> lock(m_threadEnd);
}

void HelloListener::bindToSocket()
{
    qDebug() << "Hello Listener: Binding to socket";
    releaseSocket();

    m_socket = new QUdpSocket;
    connect(m_socket, &QUdpSocket::readyRead, this, &HelloListener::readPendingDatagrams);
    connect(m_socket, &QUdpSocket::disconnected, this, &HelloListener::bindToSocket);

    if (bindTo(m_port) || bindTo(m_fallbackPort))
        return;
    m_retryTimer.start(m_retryIntervalMs);
}

bool HelloListener::bindTo(quint16 port)
{
    // Shared, so that a second display on the same PC (another screen, its
    // own profile) binds the same port and hears the same broadcast
    // announcements. A program that holds the port without sharing it still
    // keeps it to itself, and the fallback port is tried as before.
    if (m_socket->bind(QHostAddress::Any, port,
                       QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        return true;
    qWarning() << "Cannot init udp socket on port " << port;
    return false;
}

void HelloListener::releaseSocket()
{
    m_retryTimer.stop();
    if (!m_socket)
        return;
    m_socket->disconnect(this);
    m_socket->close();
    m_socket->deleteLater();
    m_socket = nullptr;
}

void HelloListener::readPendingDatagrams()
{
    while (m_socket->hasPendingDatagrams()) {
        QByteArray datagram(int(qMax<qint64>(m_socket->pendingDatagramSize(), 0)),
                            Qt::Uninitialized);
        const qint64 size = m_socket->readDatagram(datagram.data(), datagram.size());
        datagram.truncate(int(qMax<qint64>(size, 0)));
        const std::optional<Announcement> announcement = Announcement::parse(datagram);
        // What is still pending is read at the socket's next readiness signal.
        if (!announcement)
            return;
        emit hello(announcement->host, announcement->port);
    }
}
