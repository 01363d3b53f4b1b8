#pragma once

#include <QHostAddress>
#include <QString>

// What the remote page's limits count as one device: an IPv4 address, or
// the /64 network of an IPv6 address, since one IPv6 host may take as many
// addresses of its network as it likes. An IPv4 address carried in IPv6
// counts as the IPv4 address.
namespace PeerKey {

QHostAddress plain(const QHostAddress &address);
QString of(const QHostAddress &address);

} // namespace PeerKey
