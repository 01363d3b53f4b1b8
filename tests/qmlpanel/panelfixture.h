#pragma once

#include <QObject>
#include <QString>

#include <memory>

class Controller;
class ListModel;
class QQmlEngine;

// Gives the panel tests a fresh controller and list model, on an empty
// settings store, under the context property names the scene uses; and
// sends key sequences that QML tests cannot express.
class PanelFixture : public QObject
{
    Q_OBJECT

public:
    explicit PanelFixture(QQmlEngine *engine);
    ~PanelFixture() override;

    // Empties the settings store and replaces `controller` and `listModel`
    // with new objects, so each test starts from the default settings.
    Q_INVOKABLE void reset();

    // Holds `key` down on the window of `item` the way the keyboard's
    // auto-repeat does: one press, then `repeats` auto-repeated
    // release/press pairs, then the final release.
    Q_INVOKABLE void holdKey(QObject *item, int key, int repeats);

private:
    QQmlEngine *m_engine;
    std::unique_ptr<ListModel> m_listModel;
    std::unique_ptr<Controller> m_controller;
};
