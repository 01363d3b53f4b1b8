#include "application.h"

#include "applicationidentity.h"
#include "clock/clock.h"
#include "commandline.h"
#include "controller/controller.h"
#include "framestats.h"
#include "link/documentmailbox.h"
#include "link/hellolistener.h"
#include "link/serverpin.h"
#include "link/socketadapter.h"
#include "link/workerthread.h"
#include "loghandler.h"
#include "model/listmodel.h"
#include "pipeline/conversionworker.h"
#include "pointerhider.h"
#include "profile.h"
#include "qttranslations.h"
#include "remote/remotecontrol.h"
#include "scenegraphsetup.h"
#include "scenewiring.h"
#include "screenawake.h"
#include "settingsfile.h"
#include "unixsignalnotifier.h"

#include <QDBusConnection>
#include <QDebug>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>

#include <cstdio>

namespace {

// The scene's index of the monitor asked for on the command line, or -1 to
// let the desktop choose.
int screenIndexFor(int screen)
{
    if (screen == 0)
        return -1;
    const int count = QGuiApplication::screens().size();
    if (screen <= count)
        return screen - 1;
    qWarning().noquote() << QStringLiteral("Screen %1 asked for, but this PC has %2: the window "
                                           "opens where the desktop puts it")
                                .arg(screen)
                                .arg(count);
    return -1;
}

// Writes the answer to --help or --version, or why the command line is
// refused, and gives the exit status.
int answer(const CommandLine &line)
{
    const bool refused = line.outcome == CommandLine::Outcome::Refuse;
    std::fputs(line.text.toLocal8Bit().constData(), refused ? stderr : stdout);
    return refused ? 2 : 0;
}

} // namespace

int Application::run(int &argc, char **argv)
{
    // A supervisor's SIGTERM may come while the program is still starting:
    // it takes the quit chain as soon as the event loop runs.
    UnixSignalNotifier::catchSignals();
    LogHandler::install();

    if (CommandLine::asksForAnswer(argc, argv)) {
        QCoreApplication app(argc, argv);
        ApplicationIdentity::apply();
        return answer(CommandLine::parse(QCoreApplication::arguments()));
    }
    QGuiApplication app(argc, argv);
    ApplicationIdentity::apply();
    // Qt's own options (-platform...) are gone from the arguments by now.
    const CommandLine options = CommandLine::parse(QCoreApplication::arguments());
    if (options.outcome != CommandLine::Outcome::Run)
        return answer(options);
    if (options.verbose)
        LogHandler::setDebugShown(true);
    QtTranslations::installFrench(app);
    if (!options.profile.isEmpty())
        Profile::use(options.profile);
    // Before anything reads the settings (the profile's, if any): whatever
    // the file holds, the window comes up in a moment.
    SettingsFile settingsFile(SettingsFile::defaultPath());
    settingsFile.prepare();
    if (!options.profile.isEmpty()) {
        const int port = Profile::claimRemotePort();
        qInfo().noquote() << QStringLiteral("Profile %1: settings in %2, remote page port %3")
                                 .arg(options.profile, QSettings().fileName())
                                 .arg(port);
    }
    qInfo().noquote() << QStringLiteral("KOLVENViewer %1 started (settings in %2)")
                             .arg(ApplicationIdentity::version(), QSettings().fileName());

    // Their threads start once everything they talk to exists and is
    // connected (below): nothing they hear or read passes unseen.
    WorkerThread<HelloListener> listenerThread{StartLater()};
    WorkerThread<SocketAdapter> adapterThread{StartLater()};
    HelloListener &helloListener = listenerThread.worker();
    SocketAdapter &socketAdapter = adapterThread.worker();
    ServerPin serverPin;
    QObject::connect(&helloListener, &HelloListener::hello, &serverPin, &ServerPin::announced);
    QObject::connect(&serverPin, &ServerPin::hello, &socketAdapter,
                     &SocketAdapter::connectToServer);

    // New documents are converted in a thread of their own: the main thread
    // only shows them.
    WorkerThread<ConversionWorker> conversionThread{StartLater()};
    ListModel listModel;
    listModel.convertIn(conversionThread.worker());
    Controller controller;
    serverPin.setPinnedHost(controller.pinnedServer());
    QObject::connect(&controller, &Controller::pinnedServerChanged, &serverPin,
                     &ServerPin::setPinnedHost);

    // Documents can come faster than the model converts them: only the newest
    // one waits for the main thread.
    DocumentMailbox mailbox;
    mailbox.attach(socketAdapter);
    QObject::connect(&mailbox, &DocumentMailbox::delivered, &listModel,
                     &ListModel::processJsonDocument);
    QObject::connect(&socketAdapter, &SocketAdapter::connected, &controller,
                     &Controller::connected);
    QObject::connect(&socketAdapter, &SocketAdapter::disconnected, &controller,
                     &Controller::disconnected);
    // The application ends only once the data connection has closed:
    // needToQuit -> close() -> closed() -> quit().
    QObject::connect(&controller, &Controller::needToQuit, &socketAdapter, &SocketAdapter::close);
    QObject::connect(&socketAdapter, &SocketAdapter::closed, &app, &QCoreApplication::quit);
    // No connection yet: the link starts below.
    controller.disconnected(QString());
    // A supervisor's SIGTERM, or Ctrl+C in a terminal, takes the same road as
    // the operator's request to quit.
    UnixSignalNotifier terminationSignals;
    QObject::connect(&terminationSignals, &UnixSignalNotifier::terminationRequested, &controller,
                     &Controller::quit);
    // The remote page steers the same controller and model as the panel.
    RemoteControl remote(controller, listModel);
    remote.start();

    conversionThread.start();
    adapterThread.start();
    listenerThread.start();

    {
        SceneGraphSetup::apply();
        QQmlApplicationEngine engine;
        engine.setInitialProperties(
            {{QStringLiteral("screenIndex"), screenIndexFor(options.screen)}});
        QQuickWindow *window = SceneWiring::load(engine, listModel, controller, remote);
        FrameStats::attachIfRequested(engine);
        // The screen stays on for as long as the window shows, unless the
        // organiser turned that off.
        ScreenAwake screenAwake(QDBusConnection::sessionBus());
        screenAwake.setEnabled(controller.keepScreenOn());
        QObject::connect(&controller, &Controller::keepScreenOnChanged, &screenAwake,
                         &ScreenAwake::setEnabled);
        // No arrow left over the results: the pointer shows while the
        // operator uses the mouse or the panel.
        PointerHider pointer(Clock::machine());
        pointer.followPanel(SceneWiring::operatorPanel(window));
        pointer.start();
        QGuiApplication::exec();
        // The threads must have ended before their objects,
        // and the sockets and timers living in them, are destroyed.
        adapterThread.quit();
        adapterThread.wait();
        listenerThread.quit();
        listenerThread.wait();
        conversionThread.quit();
        conversionThread.wait();
    }
    return 0;
}
