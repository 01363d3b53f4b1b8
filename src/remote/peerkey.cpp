/*
 * Reduces an address to a plain form and, from that, to a key for counting.
 */
#include "peerkey.h"

namespace PeerKey {

QHostAddress plain(const QHostAddress &address)
{
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    // The scope after "%" is cut, or one address could appear under several names.
    return isIPv4 ? QHostAddress(ipv4) : QHostAddress(address.toString().section('%', 0, 0));
}

QString of(const QHostAddress &address)
{
    const QHostAddress host = plain(address);
    if (host.protocol() != QAbstractSocket::IPv6Protocol)
        return host.toString();
    Q_IPV6ADDR bytes = host.toIPv6Address();
    for (int i = 8; i < 16; ++i)
        bytes[i] = 0;
    return QHostAddress(bytes).toString() + QStringLiteral("/64");
}

} // namespace PeerKey
