#pragma once

#include "controller/networkinterfaces.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class Controller;
class ListModel;
class RemoteControl;
class QQmlEngine;

// Gives the scene tests a fresh controller and list model on an empty
// settings store, under the context property names the scene uses; feeds
// them results documents; stands in for the machine's network interfaces, so
// that the connection status is the same on every machine; and sends key
// sequences that QML tests cannot express.
class SceneFixture : public QObject
{
    Q_OBJECT
    // What the status line starts with: "v" and the program's version.
    Q_PROPERTY(QString versionText READ versionText CONSTANT)

public:
    explicit SceneFixture(QQmlEngine *engine);
    ~SceneFixture() override;

    // Empties the settings store, forgets the addresses set before and
    // replaces `controller` and `listModel` with new objects, so that each
    // test starts from the default settings on a machine with no network.
    Q_INVOKABLE void reset();
    // Passes a document of tests/data (or "sample", the built-in one) to the
    // list model as the data connection would. Returns false if unreadable.
    Q_INVOKABLE bool loadDocument(const QString &name);
    // Passes a document written out by the test, as the data connection
    // would. Returns false if it is no JSON.
    Q_INVOKABLE bool loadJson(const QString &text);
    // The IPv4 addresses of the one network interface the controller sees
    // from now on, up and running; none means no network at all.
    Q_INVOKABLE void setNetworkAddresses(const QStringList &addresses);
    // Holds `key` down on the window of `item` the way the keyboard's
    // auto-repeat does: one press, then `repeats` auto-repeated
    // release/press pairs, then the final release.
    Q_INVOKABLE void holdKey(QObject *item, int key, int repeats);

    static QString versionText();

private:
    NetworkInterfaceList interfaces() const;

    QQmlEngine *m_engine;
    QStringList m_addresses;
    std::unique_ptr<ListModel> m_listModel;
    std::unique_ptr<Controller> m_controller;
    std::unique_ptr<RemoteControl> m_remote;
};
