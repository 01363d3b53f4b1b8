#pragma once

#include "controller/networkinterfaces.h"
#include "httpserver.h"
#include "pairing.h"
#include "remoteapi.h"

#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <optional>

class Controller;
class ListModel;
class SettingsStore;

// The remote page as the scene sees it: whether it is served, the addresses
// to type on a phone, and the pairing whose code the scene shows. Whether it
// is served, and on which port, are the settings remoteEnabled and remotePort
// of the controller's store (settingstable.h): it follows them.
class RemoteControl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Pairing *pairing READ pairing CONSTANT)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    Q_PROPERTY(QStringList addresses READ addresses NOTIFY addressesChanged)

public:
    RemoteControl(Controller &controller, ListModel &listModel, QObject *parent = nullptr,
                  NetworkInterfaceSource interfaces = &NetworkInterfaces::system,
                  const Clock &clock = Clock::machine());

    // Serves the page on the stored port unless the remote is switched off,
    // and from then on follows the two settings: switched off, the page
    // closes; switched on or moved, it is served again on `address`. A port
    // that cannot be opened is logged once; the display goes on without the
    // remote.
    bool start(const QHostAddress &address = QHostAddress::Any);
    // Serves on the given port whatever the settings say (0: any free one).
    bool startOn(const QHostAddress &address, quint16 port);
    void stop();

    Pairing *pairing() { return &m_pairing; }
    RemoteApi &api() { return m_api; }
    bool isRunning() const { return m_server.isListening(); }
    quint16 port() const { return m_server.port(); }
    // "http://address:port/" for each usable address of this machine.
    QStringList addresses() const { return m_addresses; }

signals:
    void runningChanged(bool running);
    void addressesChanged(QStringList addresses);

private:
    void refreshAddresses();
    void followSetting(const QString &key);
    bool serveAsStored();

    SettingsStore &m_store;
    // Where start() serves the page; none before start(), or for startOn().
    std::optional<QHostAddress> m_address;
    Pairing m_pairing;
    RemoteApi m_api;
    HttpServer m_server;
    NetworkInterfaceSource m_interfaces;
    QStringList m_addresses;
    QTimer m_addressTimer;
};
