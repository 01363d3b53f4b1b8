#include "scenewiring.h"

#include "controller/controller.h"
#include "model/documenttype.h"
#include "model/listmodel.h"
#include "model/matchoutcome.h"
#include "model/rowtype.h"
#include "model/settinglabels.h"
#include "remote/remotecontrol.h"
#include "scene/columnshare.h"
#include "scene/columntexts.h"
#include "scene/loopingrows.h"
#include "scene/paceclock.h"
#include "scene/rowpicture.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

#include <mutex>

void SceneWiring::registerTypes()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        const char *module = "Kolven.Model";
        const QString enumerationOnly = QStringLiteral("An enumeration: it holds values only");
        qmlRegisterUncreatableMetaObject(RowType::staticMetaObject, module, 1, 0, "RowType",
                                         enumerationOnly);
        qmlRegisterUncreatableMetaObject(DocumentType::staticMetaObject, module, 1, 0,
                                         "DocumentType", enumerationOnly);
        qmlRegisterUncreatableMetaObject(MatchOutcome::staticMetaObject, module, 1, 0,
                                         "MatchOutcome", enumerationOnly);
        // Texts only: the engine owns the instance it asks for.
        qmlRegisterSingletonType<SettingLabels>(
            module, 1, 0, "SettingLabels",
            [](QQmlEngine *, QJSEngine *) -> QObject * { return new SettingLabels; });

        const char *scene = "Kolven.Scene";
        qmlRegisterType<LoopingRows>(scene, 1, 0, "LoopingRows");
        qmlRegisterType<ColumnShare>(scene, 1, 0, "ColumnShare");
        qmlRegisterType<ColumnTexts>(scene, 1, 0, "ColumnTexts");
        qmlRegisterType<RowPicture>(scene, 1, 0, "RowPicture");
        qmlRegisterSingletonType<PaceClock>(
            scene, 1, 0, "PaceClock",
            [](QQmlEngine *, QJSEngine *) -> QObject * { return new PaceClock; });
    });
}

void SceneWiring::publish(QQmlContext *context, ListModel &listModel, Controller &controller,
                          RemoteControl &remote)
{
    registerTypes();
    context->setContextProperty(QStringLiteral("listModel"), &listModel);
    context->setContextProperty(QStringLiteral("controller"), &controller);
    context->setContextProperty(QStringLiteral("settings"), &controller.settings());
    context->setContextProperty(QStringLiteral("remote"), &remote);
}

QQuickWindow *SceneWiring::load(QQmlApplicationEngine &engine, ListModel &listModel,
                                Controller &controller, RemoteControl &remote)
{
    publish(engine.rootContext(), listModel, controller, remote);
    // The scene has no variants of its files for a platform or a locale:
    // without the engine's file selector, an Image whose source changes with
    // a row's values (a trend, an arrow) no longer has the selector look for
    // variants of its file each time, a tenth of what new values cost.
    engine.setUrlInterceptor(nullptr);
    engine.load(QUrl(QStringLiteral("qrc:/qml/main.qml")));
    const QList<QObject *> roots = engine.rootObjects();
    return roots.size() == 1 ? qobject_cast<QQuickWindow *>(roots.constFirst()) : nullptr;
}

QQuickItem *SceneWiring::operatorPanel(QQuickWindow *window)
{
    // The scene's items are the window's children, not its content item's.
    return window ? window->findChild<QQuickItem *>(QStringLiteral("configPanel")) : nullptr;
}
