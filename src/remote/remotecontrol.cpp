/*
 * Opens and closes the HTTP server of the remote page as two stored settings ask, and keeps the
 * list of addresses to reach it at. start() records the address to listen on, and that record is
 * what lets followSetting() act on later changes; startOn() records none and reads no setting.
 * While the page is served a timer rebuilds the address list. Requests go to the RemoteApi, which
 * shares this object's Pairing.
 */
#include "remotecontrol.h"

#include "controller/controller.h"

#include <QDebug>

namespace {

// The machine's addresses change rarely (a cable, a Wi-Fi network); the help
// page need not follow faster than this.
constexpr int kAddressCheckInterval = 5000;

constexpr const char *kEnabledKey = SettingsTable::entry("remoteEnabled").key;
constexpr const char *kPortKey = SettingsTable::entry("remotePort").key;

} // namespace

RemoteControl::RemoteControl(Controller &controller, ListModel &listModel, QObject *parent,
                             NetworkInterfaceSource interfaces, const Clock &clock)
    : QObject(parent)
    , m_store(controller.settings())
    , m_pairing(nullptr, clock)
    , m_api(controller, listModel, m_pairing)
    , m_server([this](const HttpRequest &request) { return m_api.handle(request); }, nullptr, {},
               clock)
    , m_interfaces(std::move(interfaces))
{
    connect(&m_addressTimer, &QTimer::timeout, this, &RemoteControl::refreshAddresses);
    connect(&m_store, &SettingsStore::changed, this, &RemoteControl::followSetting);
}

bool RemoteControl::start(const QHostAddress &address)
{
    m_address = address;
    return serveAsStored();
}

void RemoteControl::followSetting(const QString &key)
{
    if (!m_address || (key != QLatin1String(kEnabledKey) && key != QLatin1String(kPortKey)))
        return;
    // Closing first means a move to another port is seen outside as runningChanged(false), then
    // runningChanged(true) if the new port opens.
    stop();
    serveAsStored();
}

bool RemoteControl::serveAsStored()
{
    if (!m_store.get<bool>(QLatin1String(kEnabledKey))) {
        qDebug() << "Remote page switched off";
        return false;
    }
    const int port = m_store.get<int>(QLatin1String(kPortKey));
    if (startOn(*m_address, quint16(port)))
        return true;
    qWarning().noquote()
        << QStringLiteral("Remote page off: port %1 cannot be opened (in use?)").arg(port);
    return false;
}

bool RemoteControl::startOn(const QHostAddress &address, quint16 port)
{
    if (!m_server.listen(address, port))
        return false;
    qDebug() << "Remote page served on port" << m_server.port();
    qInfo().noquote() << QStringLiteral("Remote page on port %1: the help page of the panel "
                                        "shows its addresses")
                             .arg(m_server.port());
    // The list is filled before runningChanged(true) goes out, so a receiver of that signal
    // already finds the addresses.
    refreshAddresses();
    m_addressTimer.start(kAddressCheckInterval);
    emit runningChanged(true);
    return true;
}

void RemoteControl::stop()
{
    if (!m_server.isListening())
        return;
    m_server.close();
    m_addressTimer.stop();
    // With the server closed the list comes out empty, which withdraws the old addresses before
    // runningChanged(false).
    refreshAddresses();
    emit runningChanged(false);
}

void RemoteControl::refreshAddresses()
{
    QStringList addresses;
    if (m_server.isListening()) {
        for (const QString &address : NetworkInterfaces::usableAddresses(m_interfaces()))
            addresses.append(QStringLiteral("http://%1:%2/").arg(address).arg(m_server.port()));
    }
    // The timer calls this again and again; an unchanged list must not signal.
    if (addresses == m_addresses)
        return;
    m_addresses = addresses;
    emit addressesChanged(m_addresses);
}
