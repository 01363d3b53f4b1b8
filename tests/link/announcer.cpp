/*
 * Sends a stored datagram over UDP from the constructor and then on each tick of a timer, until
 * the object is destroyed.
 */
#include "announcer.h"

#include <QHostAddress>

Announcer::Announcer(const QByteArray &datagram, quint16 port, const QHostAddress &to)
    : m_datagram(datagram)
    , m_port(port)
    , m_to(to)
{
    connect(&m_timer, &QTimer::timeout, this, &Announcer::announce);
    // In milliseconds: about fifty sends a second.
    m_timer.start(20);
    announce();
}

Announcer::Announcer(const Announcement &announcement, quint16 port, const QHostAddress &to)
    : Announcer(announcement.toDatagram(QStringLiteral("test")), port, to)
{}

void Announcer::announce()
{
    m_socket.writeDatagram(m_datagram, m_to, m_port);
}
