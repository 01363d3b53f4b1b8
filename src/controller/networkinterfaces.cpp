/*
 * Copies the platform's network interfaces into plain structs, and reduces such a list to the IPv4
 * addresses worth showing to the operator.
 */
#include "networkinterfaces.h"

#include <QNetworkInterface>
#include <QStringList>

NetworkInterfaceList NetworkInterfaces::system()
{
    NetworkInterfaceList list;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        NetworkInterfaceInfo info;
        const auto flags = interface.flags();
        info.up = flags.testFlag(QNetworkInterface::IsUp);
        info.running = flags.testFlag(QNetworkInterface::IsRunning);
        info.loopBack = flags.testFlag(QNetworkInterface::IsLoopBack);
        const auto entries = interface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries)
            info.addresses.append(entry.ip());
        list.append(info);
    }
    return list;
}

QStringList NetworkInterfaces::usableAddresses(const NetworkInterfaceList &interfaces)
{
    QStringList addresses;
    for (const NetworkInterfaceInfo &interface : interfaces) {
        // Either flag is enough: an interface that is up but not running still counts.
        if (!(interface.up || interface.running) || interface.loopBack)
            continue;
        for (const QHostAddress &address : interface.addresses) {
            bool isIPv4 = false;
            // An IPv4-mapped IPv6 address converts too, and is rebuilt from the number so that it
            // prints in dotted form. A failed conversion also returns 0, hence the separate flag.
            const quint32 ipv4 = address.toIPv4Address(&isIPv4);
            if (isIPv4 && ipv4 != 0)
                addresses.append(QHostAddress(ipv4).toString());
        }
    }
    return addresses;
}
