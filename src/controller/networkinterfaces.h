#pragma once

#include <QHostAddress>
#include <QList>

#include <functional>

// What the connection status monitor needs to know of one network interface.
struct NetworkInterfaceInfo
{
    bool up = false;
    bool running = false;
    bool loopBack = false;
    QList<QHostAddress> addresses;
};

using NetworkInterfaceList = QList<NetworkInterfaceInfo>;
using NetworkInterfaceSource = std::function<NetworkInterfaceList()>;

class NetworkInterfaces
{
public:
    // The machine's interfaces, in the order the platform reports them.
    static NetworkInterfaceList system();
    // The IPv4 addresses, in dotted text, of the interfaces that are up or
    // running and are not the loopback; 0.0.0.0 and IPv6 addresses are skipped.
    static QStringList usableAddresses(const NetworkInterfaceList &interfaces);
};
