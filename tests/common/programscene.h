#pragma once

#include "clock/clock.h"
#include "isolatedsettings.h"

#include <QSize>

#include <memory>

class Controller;
class ListModel;
class QQmlApplicationEngine;
class QQuickItem;
class QQuickWindow;
class RemoteControl;

// The program's objects and its whole scene, loaded as the program loads
// it, on an empty settings store of its own and a machine with no network
// (so that nothing on screen depends on the machine the test runs on). The
// objects exist from construction, so a test can start the remote page
// before the scene is shown.
class ProgramScene
{
public:
    // The remote page goes by `remoteClock`.
    explicit ProgramScene(const Clock &remoteClock = Clock::machine());
    ~ProgramScene();
    ProgramScene(const ProgramScene &) = delete;
    ProgramScene &operator=(const ProgramScene &) = delete;

    // Loads the scene, gives its window `size` and waits until it is exposed.
    // Returns the window, or nullptr (with a test failure) when any step
    // failed.
    QQuickWindow *show(const QSize &size);

    ListModel &listModel() { return *m_listModel; }
    Controller &controller() { return *m_controller; }
    RemoteControl &remote() { return *m_remote; }
    QQuickWindow *window() const { return m_window; }

    // The item named `name` under `root`, whatever its depth, those a
    // Repeater made (which have no QObject parent) included.
    static QQuickItem *findItem(QQuickItem *root, const QString &name);

private:
    IsolatedSettings m_settings;
    std::unique_ptr<ListModel> m_listModel;
    std::unique_ptr<Controller> m_controller;
    std::unique_ptr<RemoteControl> m_remote;
    // After the objects it reads, so that it goes first.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};
