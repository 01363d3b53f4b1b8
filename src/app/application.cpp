#include "application.h"

#include "controller/controller.h"
#include "loghandler.h"
#include "model/listmodel.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QUrl>

int Application::run(int &argc, char **argv)
{
    LogHandler::install();

    QGuiApplication app(argc, argv);
    // These names fix where every setting of the program is stored.
    QCoreApplication::setOrganizationName(QStringLiteral("KOLVEN"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("kolven.fr"));
    QCoreApplication::setApplicationName(QStringLiteral("KOLVENViewer"));

    // [results link] the discovery listener and the data connection are created here.

    ListModel listModel;
    Controller controller;

    // [results link] the remaining signals are connected here, then the
    // controller and the model catch up with the data connection.
    QObject::connect(&controller, &Controller::needToQuit, &app, &QCoreApplication::quit);

    {
        QQmlApplicationEngine engine;
        engine.rootContext()->setContextProperty(QStringLiteral("listModel"), &listModel);
        engine.rootContext()->setContextProperty(QStringLiteral("controller"), &controller);
        engine.load(QUrl(QStringLiteral("qrc:/qml/main.qml")));
        QGuiApplication::exec();
        // [results link] the worker threads are stopped and waited for here.
    }
    return 0;
}
