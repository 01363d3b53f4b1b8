/*
 * Filters announcements by host: without a pin or on an exact match announced() emits hello(),
 * otherwise logIgnored() notes the host once until the pin changes.
 */
#include "serverpin.h"

#include <QDebug>

ServerPin::ServerPin(QObject *parent)
    : QObject(parent)
{}

void ServerPin::setPinnedHost(QString host)
{
    if (host == m_pinnedHost)
        return;
    m_pinnedHost = host;
    // Under a new pin, every other host is worth one line again.
    m_loggedHosts.clear();
}

void ServerPin::announced(QString host, int port)
{
    if (m_pinnedHost.isEmpty() || host == m_pinnedHost) {
        emit hello(host, port);
        return;
    }
    logIgnored(host);
}

void ServerPin::logIgnored(const QString &host)
{
    // The cut name is also the key, so hosts sharing their first kMaxHostLength characters count
    // as one.
    const QString shown = host.left(kMaxHostLength);
    if (m_loggedHosts.size() >= kMaxLoggedHosts || m_loggedHosts.contains(shown))
        return;
    m_loggedHosts.insert(shown);
    qDebug() << "Pinned to" << m_pinnedHost << "- ignoring the announcements of" << shown;
}
