#include "app/framestats.h"
#include "logcapture.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

// The frame figures of the scrolling benchmark: a tick that finds the list
// on the pixel where it stood, and after which nothing is drawn, is a hold.
class TestFrameStats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void holds_data();
    void holds();
};

void TestFrameStats::initTestCase()
{
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
}

void TestFrameStats::holds_data()
{
    QTest::addColumn<bool>("othersChange");
    QTest::newRow("nothing else changes") << false;
    QTest::newRow("something else is drawn at every tick") << true;
}

// A stand-in for the list ticks every 16 ms and moves one pixel at four ticks
// out of five; at the fifth it holds, and the scene has nothing new to draw
// unless something else changes.
void TestFrameStats::holds()
{
    QFETCH(bool, othersChange);
    LogCapture log;
    QQmlApplicationEngine engine;
    engine.setInitialProperties({{QStringLiteral("othersChange"), othersChange}});
    engine.loadData(R"(
import QtQuick 2.8
import QtQuick.Window 2.2
Window {
    property bool othersChange
    visible: true
    width: 100
    height: 100
    color: "black"
    Item {
        id: list
        objectName: "scrollingList"
        property real contentY: 0
        property real originY: 0
        property int listRowHeight: 10
        property int lapRows: 500
        property real _beat: 0
        Rectangle { y: 50 - list.contentY % 50; width: 10; height: 10 }
    }
    Rectangle {
        id: other
        x: 50
        width: 10
        height: 10
        color: "red"
    }
    // When something else changes, the next tick waits for the frame of
    // the last one: on a busy machine two ticks could otherwise run before
    // a frame, and the first would rightly count as a hold.
    onFrameSwapped: if (othersChange) beat.start()
    Timer {
        id: beat
        interval: 16
        repeat: !othersChange
        running: true
        property int ticks: 0
        onTriggered: {
            ++ticks
            if (ticks % 5 !== 0)
                list.contentY += 1
            else if (othersChange)
                other.color = Qt.rgba(ticks % 2, 0, 0, 1)
            list._beat = ticks
        }
    }
}
)");
    QCOMPARE(engine.rootObjects().size(), 1);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    new FrameStats(window, 100, 1000);

    const QRegularExpression figures(QStringLiteral("Frame stats: .* whole-pixel holds (\\d+)$"));
    QRegularExpressionMatch match;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const QString &line : log.messages()) {
                match = figures.match(line);
                if (match.hasMatch())
                    return true;
            }
            return false;
        }(),
        10000);
    const int holds = match.captured(1).toInt();
    if (othersChange) {
        // Every tick is followed by a frame; the last one may end the
        // measure before its frame.
        QVERIFY2(holds <= 1, qPrintable(match.captured(0)));
    } else {
        QVERIFY2(holds >= 1, qPrintable(match.captured(0)));
    }
}

QTEST_MAIN(TestFrameStats)
#include "tst_framestats.moc"
