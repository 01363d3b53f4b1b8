/*
 * Builds the list model, the controller and the remote control, then loads the scene onto them in
 * show and waits for its window. The member order in the class matters: the remote control is
 * built on references to the other two. window() gives nullptr until show has loaded the scene.
 */
#include "programscene.h"

#include "app/scenewiring.h"
#include "controller/controller.h"
#include "model/listmodel.h"
#include "remote/remotecontrol.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// Handed to both the controller and the remote control, so that the two agree.
NetworkInterfaceList noNetwork()
{
    return {};
}

} // namespace

ProgramScene::ProgramScene(const Clock &remoteClock)
    : m_listModel(std::make_unique<ListModel>())
    , m_controller(std::make_unique<Controller>(nullptr, &noNetwork))
    , m_remote(std::make_unique<RemoteControl>(*m_controller, *m_listModel, nullptr, &noNetwork,
                                               remoteClock))
    , m_engine(std::make_unique<QQmlApplicationEngine>())
{}

ProgramScene::~ProgramScene() = default;

QQuickWindow *ProgramScene::show(const QSize &size)
{
    m_window = SceneWiring::load(*m_engine, *m_listModel, *m_controller, *m_remote);
    if (!m_window) {
        // qFail marks the test as failed but does not leave it, so the caller has to stop on
        // nullptr.
        QTest::qFail("main.qml did not load", __FILE__, __LINE__);
        return nullptr;
    }
    m_window->resize(size);
    if (!QTest::qWaitForWindowExposed(m_window)) {
        QTest::qFail("the scene's window was never exposed", __FILE__, __LINE__);
        return nullptr;
    }
    return m_window;
}

// Searches depth first, an item before its children, and returns the first match. `root` must not
// be null.
QQuickItem *ProgramScene::findItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}
