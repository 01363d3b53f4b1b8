#include "app/scenewiring.h"
#include "scene/paceclock.h"

#include <QAnimationDriver>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScopeGuard>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// The clock of every animation of the thread, moved by the test: frames come
// when the test says. Like the threaded render loops' animation clock, it may
// count a refresh interval per frame whatever the frame lasted.
class ManualAnimationClock : public QAnimationDriver
{
public:
    qint64 elapsed() const override { return m_now; }
    // Events posted since the last frame are handled before it, as the
    // event loop would.
    void frame(int ms)
    {
        QCoreApplication::processEvents();
        m_now += ms;
        advance();
    }

private:
    qint64 m_now = 0;
};

const int kRowHeight = 40;
const int kRowsOnce = 25;

// Frame lengths of a busy display: mostly 60 Hz, now and then a late frame.
const QVector<int> kBusyFrames = {16, 17, 17, 16, 17, 33, 16, 17, 25, 17};
// Frames with no vsync to hold them back, faster than the refresh.
const QVector<int> kFastFrames = {13, 12, 13, 13, 12};

} // namespace

// The pace of the scrolling list against clocks the test controls: the rows
// pass at exactly one per `duration` of the wall clock, however the frames
// fall and whatever time the animations are told, and the wrap at the end of
// a lap neither loses time nor skips a row.
class TestScrollPace : public QObject
{
    Q_OBJECT

private slots:
    void paceIsExact_data();
    void paceIsExact();
};

void TestScrollPace::paceIsExact_data()
{
    QTest::addColumn<int>("msPerRow");
    QTest::addColumn<QVector<int>>("frames");
    // 0: the animations are told the time each frame really took.
    QTest::addColumn<int>("animationMsPerFrame");
    QTest::newRow("100 ms") << 100 << kBusyFrames << 0;
    QTest::newRow("300 ms") << 300 << kBusyFrames << 0;
    QTest::newRow("700 ms") << 700 << kBusyFrames << 0;
    QTest::newRow("2000 ms") << 2000 << kBusyFrames << 0;
    QTest::newRow("faster than the refresh, a refresh counted a frame") << 700 << kFastFrames << 17;
    QTest::newRow("slower than the refresh, a refresh counted a frame") << 700 << kBusyFrames << 16;
}

void TestScrollPace::paceIsExact()
{
    QFETCH(int, msPerRow);
    QFETCH(QVector<int>, frames);
    QFETCH(int, animationMsPerFrame);

    ManualAnimationClock animationClock;
    animationClock.install();
    double wallMs = 0;
    PaceClock::setSource([&wallMs] { return wallMs; });
    const auto monotonicAgain = qScopeGuard([] { PaceClock::setSource({}); });
    auto frame = [&](int ms) {
        wallMs += ms;
        animationClock.frame(animationMsPerFrame > 0 ? animationMsPerFrame : ms);
    };

    SceneWiring::registerTypes();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(
        QStringLiteral("import QtQuick 2.7\n"
                       "import Kolven.Model 1.0\n"
                       "import \"qrc:/qml\"\n"
                       "ScrollingList { width: 400; height: 100;"
                       " listRowHeight: %1; duration: %2;"
                       " rows: ListModel { Component.onCompleted: {"
                       " for (var i = 0; i < %3; ++i) append({rowType: RowType.Blank}) } } }")
            .arg(kRowHeight)
            .arg(msPerRow)
            .arg(kRowsOnce)
            .toUtf8(),
        QUrl(QStringLiteral("qrc:/tests/pace.qml")));
    std::unique_ptr<QObject> list(component.create());
    QVERIFY2(list, qPrintable(component.errorString()));

    frame(16);
    frame(16);

    const double startMs = wallMs;
    double previousY = list->property("contentY").toDouble();
    int previousRow = list->property("rowIndex").toInt();
    double travelled = 0;
    int rowsReported = 0;
    // At least 20 rows, and at least one wrap.
    const qint64 spanMs = qint64(std::max(20, kRowsOnce + 2)) * msPerRow;
    for (int i = 0; wallMs - startMs < spanMs; ++i) {
        frame(frames.at(i % frames.size()));
        const double y = list->property("contentY").toDouble();
        QVERIFY2(y >= 0 && y < kRowsOnce * kRowHeight, qPrintable(QString::number(y)));
        // Whole pixels: the text moves without blur.
        QCOMPARE(y, std::round(y));
        // The wrap goes back by a lap and shows the same picture.
        travelled += y >= previousY ? y - previousY : y - previousY + kRowsOnce * kRowHeight;
        previousY = y;
        const int row = list->property("rowIndex").toInt();
        if (row != previousRow) {
            QCOMPARE(row, (previousRow + 1) % kRowsOnce);
            ++rowsReported;
        }
        previousRow = row;
    }
    const double elapsedMs = wallMs - startMs;
    const double rows = travelled / kRowHeight;
    const double expectedRows = elapsedMs / msPerRow;
    QVERIFY2(std::abs(rows - expectedRows) <= 0.01 * expectedRows,
             qPrintable(QStringLiteral("%1 rows in %2 ms, %3 expected")
                            .arg(rows)
                            .arg(elapsedMs)
                            .arg(expectedRows)));
    QVERIFY(std::abs(rowsReported - rows) <= 1);
}

QTEST_MAIN(TestScrollPace)
#include "tst_scrollpace.moc"
