#include <QAnimationDriver>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// The clock of every animation of the thread, moved by the test: frames come
// when the test says and last as long as it says.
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
const int kFrames[] = {16, 17, 17, 16, 17, 33, 16, 17, 25, 17};

} // namespace

// The pace of the scrolling list against a clock the test controls: the rows
// pass at exactly one per `duration`, however the frames fall, and the wrap
// at half the rows neither loses time nor skips a row.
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
    QTest::newRow("100 ms") << 100;
    QTest::newRow("300 ms") << 300;
    QTest::newRow("700 ms") << 700;
    QTest::newRow("2000 ms") << 2000;
}

void TestScrollPace::paceIsExact()
{
    QFETCH(int, msPerRow);

    ManualAnimationClock clock;
    clock.install();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(
        QStringLiteral("import QtQuick 2.7\n"
                       "import \"qrc:/qml\"\n"
                       "ScrollingList { width: 400; height: 100;"
                       " listRowHeight: %1; duration: %2;"
                       " model: ListModel { Component.onCompleted: {"
                       " for (var i = 0; i < %3; ++i) append({rowType: 'blank'}) } } }")
            .arg(kRowHeight)
            .arg(msPerRow)
            .arg(2 * kRowsOnce)
            .toUtf8(),
        QUrl(QStringLiteral("qrc:/tests/pace.qml")));
    std::unique_ptr<QObject> list(component.create());
    QVERIFY2(list, qPrintable(component.errorString()));

    clock.frame(16);
    clock.frame(16);

    const qint64 startMs = clock.elapsed();
    double previousY = list->property("contentY").toDouble();
    int previousRow = list->property("rowIndex").toInt();
    double travelled = 0;
    int rowsReported = 0;
    // At least 20 rows, and at least one wrap.
    const qint64 spanMs = qint64(std::max(20, kRowsOnce + 2)) * msPerRow;
    for (int i = 0; clock.elapsed() - startMs < spanMs; ++i) {
        clock.frame(kFrames[i % std::size(kFrames)]);
        const double y = list->property("contentY").toDouble();
        QVERIFY2(y >= 0 && y < kRowsOnce * kRowHeight, qPrintable(QString::number(y)));
        // The wrap goes back by half the rows and shows the same picture.
        travelled += y >= previousY ? y - previousY : y - previousY + kRowsOnce * kRowHeight;
        previousY = y;
        const int row = list->property("rowIndex").toInt();
        if (row != previousRow) {
            QCOMPARE(row, (previousRow + 1) % kRowsOnce);
            ++rowsReported;
        }
        previousRow = row;
    }
    const double elapsedMs = clock.elapsed() - startMs;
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
