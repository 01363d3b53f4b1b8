#pragma once

#include <QObject>
#include <QString>

#include <memory>

class Controller;
class ListModel;
class QQmlEngine;

// Gives the screen tests a fresh controller and list model on an empty
// settings store, under the context property names the scene uses, and feeds
// them results documents.
class SceneFixture : public QObject
{
    Q_OBJECT

public:
    explicit SceneFixture(QQmlEngine *engine);
    ~SceneFixture() override;

    // Empties the settings store and replaces `controller` and `listModel`
    // with new objects, so that each test starts from the default settings.
    Q_INVOKABLE void reset();
    // Passes a document of tests/data (or "sample", the built-in one) to the
    // list model as the data connection would. Returns false if unreadable.
    Q_INVOKABLE bool loadDocument(const QString &name);

private:
    QQmlEngine *m_engine;
    std::unique_ptr<ListModel> m_listModel;
    std::unique_ptr<Controller> m_controller;
};
