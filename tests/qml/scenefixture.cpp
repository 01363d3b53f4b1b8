/*
 * Replaces the controller and list model on each reset() and loads JSON documents into the current
 * model. The engine's root context holds plain pointers to both objects, while the fixture owns
 * them. loadDocument() needs an earlier reset(), since the model pointer is null until then.
 */
#include "scenefixture.h"

#include "controller/controller.h"
#include "model/listmodel.h"

#include <QFile>
#include <QJsonDocument>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>

SceneFixture::SceneFixture(QQmlEngine *engine)
    : m_engine(engine)
{}

// Defined here, where both owned types are complete, as unique_ptr needs in order to delete them.
SceneFixture::~SceneFixture() = default;

void SceneFixture::reset()
{
    {
        QSettings settings;
        settings.clear();
        settings.sync();
    }
    // The new objects are published before the old ones go, so no binding
    // ever reads a deleted object. No network: the status stays put.
    auto listModel = std::make_unique<ListModel>();
    auto controller = std::make_unique<Controller>(nullptr, [] { return NetworkInterfaceList(); });
    QQmlContext *context = m_engine->rootContext();
    context->setContextProperty(QStringLiteral("listModel"), listModel.get());
    context->setContextProperty(QStringLiteral("controller"), controller.get());
    m_controller = std::move(controller);
    m_listModel = std::move(listModel);
}

bool SceneFixture::loadDocument(const QString &name)
{
    const QString path = name == QLatin1String("sample")
                             ? QStringLiteral(":/json/democontent.json")
                             : QStringLiteral(KOLVEN_TEST_DATA_DIR "/") + name;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // Text that isn't valid JSON parses to a null document, so the model keeps what it had.
    if (document.isNull())
        return false;
    m_listModel->processJsonDocument(document);
    return true;
}
