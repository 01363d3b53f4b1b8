/*
 * Builds the program's scene around a model and a controller, plays the given documents and key
 * presses into it, and saves what the window then shows. SceneSnapshot::run goes strictly forward:
 * store settings, load documents, load the scene, press keys, wait, grab, mark, save. Between the
 * steps runEventsFor lets Qt's event loop work, since layout, animation and drawing happen only
 * there. It needs a QGuiApplication that already exists.
 */
#include "scenesnapshot.h"

#include "callouts.h"

#include "app/scenewiring.h"
#include "controller/controller.h"
#include "model/listmodel.h"
#include "remote/remotecontrol.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QTimer>

namespace {

void storeSettings(const QList<QPair<QString, QString>> &settings)
{
    QSettings store;
    for (const auto &setting : settings)
        store.setValue(setting.first, setting.second);
    // Writes the values out at once, so that settings objects opened later find them.
    store.sync();
}

// True says that the file could be read and parsed as JSON, not that the model found usable
// results in it.
bool loadDocument(const QString &path, ListModel &model)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical() << "cannot read" << path;
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        qCritical() << "not a JSON document:" << path << error.errorString();
        return false;
    }
    model.processJsonDocument(document);
    return true;
}

// Waits in a nested event loop, so timers, animations and painting go on; a plain sleep would halt
// them.
void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Names as the operator reads them on the keyboard: a letter or digit, or
// one of the names below.
int keyCode(const QString &name)
{
    static const QHash<QString, int> named = {
        {"Up", Qt::Key_Up},       {"Down", Qt::Key_Down},     {"Left", Qt::Key_Left},
        {"Right", Qt::Key_Right}, {"Return", Qt::Key_Return}, {"Escape", Qt::Key_Escape},
        {"Space", Qt::Key_Space}, {"Tab", Qt::Key_Tab},       {"Plus", Qt::Key_Plus},
        {"Minus", Qt::Key_Minus},
    };
    if (named.contains(name))
        return named.value(name);
    // Qt's key codes for A to Z and 0 to 9 equal the character codes of the capitals and digits:
    // "x" becomes X, 0x58, which is Qt::Key_X.
    if (name.size() == 1 && name.at(0).isLetterOrNumber())
        return name.at(0).toUpper().unicode();
    // Means an unknown name, which run reports as an error.
    return 0;
}

void pressKey(QQuickWindow *window, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    // sendEvent delivers before it returns, so the events can live on the stack.
    QGuiApplication::sendEvent(window, &press);
    QGuiApplication::sendEvent(window, &release);
}

} // namespace

int SceneSnapshot::run(const Options &options)
{
    // Has to come first, or objects that read their settings when they are built would miss these
    // values.
    storeSettings(options.settings);

    ListModel listModel;
    Controller controller;
    RemoteControl remote(controller, listModel);
    if (options.connected)
        controller.connected();
    for (const QString &path : options.documentPaths) {
        if (!loadDocument(path, listModel))
            return 1;
    }

    // Declared after the model, the controller and the remote, so it is destroyed before them and
    // the scene never outlives the objects it was given.
    QQmlApplicationEngine engine;
    QQuickWindow *window = SceneWiring::load(engine, listModel, controller, remote);
    if (!window)
        return 1;
    window->resize(options.size);
    window->requestActivate();
    // Gives the window time to take its new size and become active before keys are sent to it.
    runEventsFor(200);

    QObject *list = window->findChild<QObject *>(QStringLiteral("scrollingList"));
    if (options.scrollMs == 0 && list)
        list->setProperty("scroll", false); // stand still at the top
    for (const QString &name : options.keys) {
        const int key = keyCode(name);
        if (key == 0) {
            qCritical() << "unknown key" << name;
            return 2;
        }
        // A single character carries its lower-case text, as typed without Shift; a named key such
        // as Down carries none.
        pressKey(window, key, name.size() == 1 ? name.toLower() : QString());
        runEventsFor(50);
    }
    // Long enough for the panel's page animation and the quit banner.
    runEventsFor(options.scrollMs > 0 ? options.scrollMs : 400);

    // The software backend's own grab draws the rows' textures wrongly: the
    // picture is taken from the screen, as the audience sees it.
    QImage picture = QQuickWindow::sceneGraphBackend() == QLatin1String("software")
                         ? window->screen()->grabWindow(window->winId()).toImage()
                         : window->grabWindow();
    if (!options.callouts.isEmpty() && !picture.isNull()) {
        Callouts callouts;
        QString error;
        // Reads positions from the live items straight after the grab, with no waiting in between,
        // so that they still match the picture.
        if (!Callouts::find(window->contentItem(), options.callouts, options.calloutRow, callouts,
                            error)) {
            qCritical().noquote() << error;
            return 2;
        }
        picture = callouts.draw(picture);
    }
    // Also catches a failed grab, which skipped the callouts above. The format is PNG whatever the
    // file is called.
    if (picture.isNull() || !picture.save(options.outputPath, "PNG")) {
        qCritical() << "cannot write" << options.outputPath;
        return 1;
    }
    return 0;
}
