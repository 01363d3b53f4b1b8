#pragma once

#include "link/announcement.h"

#include <QByteArray>
#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>

// Plays the results server's part in discovery: sends one datagram to a
// loopback port again and again, as the server does, so that a test needs
// not know when the listener has bound its port.
class Announcer : public QObject
{
    Q_OBJECT

public:
    Announcer(const QByteArray &datagram, quint16 port,
              const QHostAddress &to = QHostAddress(QHostAddress::LocalHost));
    // Announces the host and port the way the results server does.
    Announcer(const Announcement &announcement, quint16 port,
              const QHostAddress &to = QHostAddress(QHostAddress::LocalHost));

private:
    void announce();

    QUdpSocket m_socket;
    QTimer m_timer;
    QByteArray m_datagram;
    quint16 m_port;
    QHostAddress m_to;
};
