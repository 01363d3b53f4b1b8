#include "scenewiring.h"

#include "controller/controller.h"
#include "model/listmodel.h"
#include "remote/remotecontrol.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QUrl>

void SceneWiring::publish(QQmlContext *context, ListModel &listModel, Controller &controller,
                          RemoteControl &remote)
{
    context->setContextProperty(QStringLiteral("listModel"), &listModel);
    context->setContextProperty(QStringLiteral("controller"), &controller);
    context->setContextProperty(QStringLiteral("remote"), &remote);
}

QQuickWindow *SceneWiring::load(QQmlApplicationEngine &engine, ListModel &listModel,
                                Controller &controller, RemoteControl &remote)
{
    publish(engine.rootContext(), listModel, controller, remote);
    engine.load(QUrl(QStringLiteral("qrc:/qml/main.qml")));
    const QList<QObject *> roots = engine.rootObjects();
    return roots.size() == 1 ? qobject_cast<QQuickWindow *>(roots.constFirst()) : nullptr;
}
