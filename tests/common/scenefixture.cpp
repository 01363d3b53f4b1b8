/*
 * Holds one set of list model, controller and remote control for the QML tests and replaces it
 * whole in reset. The constructor makes none of them, so reset has to run before a document is
 * loaded. The controller and the remote control ask for network interfaces through interfaces(),
 * which builds its answer from the addresses set last. Keys go to the window as events, without
 * the window system.
 */
#include "scenefixture.h"

#include "app/scenewiring.h"
#include "controller/controller.h"
#include "model/listmodel.h"
#include "remote/remotecontrol.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>

namespace {

// A key event made by hand carries only the text it is given; keys not listed here get none.
QString textOf(int key)
{
    switch (key) {
    case Qt::Key_Return:
        return QStringLiteral("\r");
    case Qt::Key_Space:
        return QStringLiteral(" ");
    default:
        return QString();
    }
}

void sendKey(QWindow *window, QEvent::Type type, int key, bool autoRepeat)
{
    QKeyEvent event(type, key, Qt::NoModifier, textOf(key), autoRepeat);
    // Delivered before sendEvent returns, which is why the event can live on the stack.
    QCoreApplication::sendEvent(window, &event);
}

} // namespace

SceneFixture::SceneFixture(QQmlEngine *engine)
    : m_engine(engine)
{}

SceneFixture::~SceneFixture() = default;

void SceneFixture::reset()
{
    {
        QSettings settings;
        settings.clear();
        // Has the cleared state written out before the new store reads it.
        settings.sync();
    }
    m_addresses.clear();
    // The new objects are published before the old ones go, so no binding
    // ever reads a deleted object. They read the cleared settings into a
    // store of their own.
    auto store = std::make_shared<SettingsStore>();
    // The list model and the controller get the same store object, and shared ownership keeps it
    // alive as long as either holds it.
    auto listModel = std::make_unique<ListModel>(nullptr, Clock::machine(), store);
    auto controller = std::make_unique<Controller>(
        nullptr, [this] { return interfaces(); }, store);
    auto remote = std::make_unique<RemoteControl>(*controller, *listModel, nullptr,
                                                  [this] { return interfaces(); });
    SceneWiring::publish(m_engine->rootContext(), *listModel, *controller, *remote);
    // The old remote control goes first, because it was built on references to the old controller
    // and list model, which the next two lines delete.
    m_remote = std::move(remote);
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
    return loadJson(QString::fromUtf8(file.readAll()));
}

bool SceneFixture::loadJson(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Text that does not parse gives a null document; the list model is then left as it was.
    if (document.isNull())
        return false;
    m_listModel->processJsonDocument(document);
    return true;
}

void SceneFixture::setNetworkAddresses(const QStringList &addresses)
{
    m_addresses = addresses;
}

NetworkInterfaceList SceneFixture::interfaces() const
{
    if (m_addresses.isEmpty())
        return {};
    // All addresses go on one interface: two addresses give a list of one entry that holds both.
    NetworkInterfaceInfo interface;
    interface.up = true;
    interface.running = true;
    for (const QString &address : m_addresses)
        interface.addresses.append(QHostAddress(address));
    return {interface};
}

QString SceneFixture::versionText()
{
    return Controller::versionText();
}

void SceneFixture::holdKey(QObject *item, int key, int repeats)
{
    auto *quickItem = qobject_cast<QQuickItem *>(item);
    // An object that is no QQuickItem, or is not in a window, gets no keys, and no failure is
    // reported.
    if (!quickItem || !quickItem->window())
        return;
    QQuickWindow *window = quickItem->window();
    sendKey(window, QEvent::KeyPress, key, false);
    // With `repeats` 2 the window gets six events: press, release, press, release, press, release,
    // the middle four marked as auto-repeat. With 0 it is a plain press and release.
    for (int i = 0; i < repeats; ++i) {
        sendKey(window, QEvent::KeyRelease, key, true);
        sendKey(window, QEvent::KeyPress, key, true);
    }
    sendKey(window, QEvent::KeyRelease, key, false);
}
