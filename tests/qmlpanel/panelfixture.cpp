/*
 * Replaces the objects behind the panel's QML context through the engine's root context, so the
 * engine must still exist at each reset, and sends key events synchronously to an item's window.
 */
#include "panelfixture.h"

#include "controller/controller.h"
#include "model/listmodel.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>

PanelFixture::PanelFixture(QQmlEngine *engine)
    : m_engine(engine)
{}

// Defined here, where ListModel and Controller are complete types, as unique_ptr needs to delete
// them.
PanelFixture::~PanelFixture() = default;

void PanelFixture::reset()
{
    {
        QSettings settings;
        settings.clear();
        settings.sync();
    }
    // The new objects are published before the old ones go, so no binding
    // ever reads a deleted object.
    auto listModel = std::make_unique<ListModel>();
    auto controller = std::make_unique<Controller>();
    QQmlContext *context = m_engine->rootContext();
    context->setContextProperty(QStringLiteral("listModel"), listModel.get());
    context->setContextProperty(QStringLiteral("controller"), controller.get());
    // The old controller is deleted before the old list model, the order the destructor follows
    // too.
    m_controller = std::move(controller);
    m_listModel = std::move(listModel);
}

static QString textOf(int key)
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

static void sendKey(QWindow *window, QEvent::Type type, int key, bool autoRepeat)
{
    // sendEvent() delivers before it returns, so the event can live on the stack.
    QKeyEvent event(type, key, Qt::NoModifier, textOf(key), autoRepeat);
    QCoreApplication::sendEvent(window, &event);
}

void PanelFixture::holdKey(QObject *item, int key, int repeats)
{
    auto *quickItem = qobject_cast<QQuickItem *>(item);
    if (!quickItem || !quickItem->window())
        return;
    QQuickWindow *window = quickItem->window();
    // With `repeats` at 2 the window gets six events, press and release in turn, the middle four
    // flagged as auto-repeat.
    sendKey(window, QEvent::KeyPress, key, false);
    for (int i = 0; i < repeats; ++i) {
        sendKey(window, QEvent::KeyRelease, key, true);
        sendKey(window, QEvent::KeyPress, key, true);
    }
    sendKey(window, QEvent::KeyRelease, key, false);
}
