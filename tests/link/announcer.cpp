#include "announcer.h"

#include <QHostAddress>

Announcer::Announcer(const QByteArray &datagram, quint16 port)
    : m_datagram(datagram)
    , m_port(port)
{
    connect(&m_timer, &QTimer::timeout, this, &Announcer::announce);
    m_timer.start(20);
    announce();
}

Announcer::Announcer(const Announcement &announcement, quint16 port)
    : Announcer(announcement.toDatagram(QStringLiteral("test")), port)
{}

void Announcer::announce()
{
    m_socket.writeDatagram(m_datagram, QHostAddress::LocalHost, m_port);
}
