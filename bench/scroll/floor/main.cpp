// kolven-scroll-floor: the floor of the scrolling benchmark, a bare Qt Quick
// list of plain text rows scrolled like the display's list, with the same
// frame figures (KOLVEN_FRAME_STATS). What the display costs beyond it is
// what our scene adds.
//
// usage: kolven-scroll-floor [rows] [row height] [ms per row]   (2000 40 700)

#include "app/framestats.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto argument = [&](int i, int fallback) {
        return args.size() > i ? args.at(i).toInt() : fallback;
    };
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("floorRows"), argument(1, 2000));
    engine.rootContext()->setContextProperty(QStringLiteral("floorRowHeight"), argument(2, 40));
    engine.rootContext()->setContextProperty(QStringLiteral("floorMsPerRow"), argument(3, 700));
    engine.load(QUrl(QStringLiteral("qrc:/floor/ScrollFloor.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    FrameStats::attachIfRequested(engine);
    return QGuiApplication::exec();
}
