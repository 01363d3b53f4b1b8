#include "isolatedsettings.h"
#include "modelfixture.h"
#include "signallog.h"
#include "testclock.h"

#include <QAbstractItemModelTester>
#include <QtTest>

#include <algorithm>

using namespace ModelFixture;

class TestRowUpdates : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_settings = std::make_unique<IsolatedSettings>(); }

    void newDocumentSignalsWhatChanged_data();
    void newDocumentSignalsWhatChanged();
    void advertBlockFollowsTheResultRows();
    void rowsOutOfSightChangeAfterTheRowsOnScreen_data();
    void rowsOutOfSightChangeAfterTheRowsOnScreen();
    void pendingChangesComeBeforeNewRows();
    void rowsOutOfSightComeInSlicesOfTheModelsClock();
    void rowsOnScreenComeInSlicesToo();
    void rowsOnScreenInEveryColumnComeFirst();

private:
    std::unique_ptr<IsolatedSettings> m_settings;
    // The models' clock: the slices of changes out of sight come as the
    // test moves it.
    TestClock m_clock;
};

void TestRowUpdates::newDocumentSignalsWhatChanged_data()
{
    QTest::addColumn<QJsonDocument>("before");
    QTest::addColumn<QJsonDocument>("after");
    QTest::addColumn<int>("areaHeight");
    QTest::addColumn<QStringList>("expected");

    // Rows of 30 pixels, a blank row before the archers: up to 3 archers
    // stand still, 4 or more scroll.
    const int area = 130;
    QTest::newRow("same document")
        << named(letters("ABCD")) << named(letters("ABCD")) << area << QStringList();
    QTest::newRow("values change") << named(letters("ABC")) << named(letters("AXC")) << area
                                   << QStringList{"changed 2-2 name"};
    QTest::newRow("neighbouring changes share a signal")
        << named(letters("ABCD")) << named(letters("AXYD")) << area
        << QStringList{"changed 2-3 name"};
    QTest::newRow("values change while scrolling")
        << named(letters("ABCDE")) << named(letters("ABXDE")) << area
        << QStringList{"changed 3-3 name"};
    QTest::newRow("roles of another type")
        << positions(2) << document(R"({"dataType":"position","archerList":[{"name":"Archer 0"},
                        {"name":"Archer 1","club":"Arc","position":"2B","trispot":true}]})")
        << area << QStringList{"changed 2-2 club,position,trispot"};
    QTest::newRow("row inserted in the middle while scrolling")
        << named(letters("ABCDE")) << named(letters("ABXCDE")) << area
        << QStringList{"inserted 3-3"};
    QTest::newRow("row removed in the middle while scrolling")
        << named(letters("ABCDEF")) << named(letters("ABDEF")) << area
        << QStringList{"removed 3-3"};
    // Unchanged rows keep their place in the list even when others change.
    QTest::newRow("insert and change around unchanged rows")
        << named(letters("ABCDEFG")) << named(letters("XABQDEFGZ")) << area
        << QStringList{"inserted 8-8", "inserted 1-1", "changed 4-4 name"};
    QTest::newRow("reversed: one row kept, the others replaced")
        << named(letters("ABC")) << named(letters("CBA")) << area
        << QStringList{"inserted 4-5", "removed 1-2"};
    QTest::newRow("more rows: the list starts scrolling")
        << named(letters("ABC")) << named(letters("ABCDE")) << area << QStringList{"inserted 4-5"};
    QTest::newRow("fewer rows: the list stops scrolling")
        << named(letters("ABCDE")) << named(letters("ACD")) << area
        << QStringList{"removed 5-5", "removed 2-2"};
    QTest::newRow("emptied while scrolling")
        << named(letters("ABCDE")) << positions(0) << area << QStringList{"removed 0-5"};
    QTest::newRow("another document type")
        << positions(2) << document(R"({"dataType":"ranking","ranking":[{"runningCateg":true,
                        "archerList":[{"rank":"1"}]}]})")
        << area << QStringList{"removed 1-2", "inserted 1-2"};
    // Each block of change would move the rows after it: thousands of them
    // make one reset.
    QStringList everyOther;
    for (int i = 0; i < 3000; i += 2)
        everyOther << QStringLiteral("Archer %1").arg(i);
    QTest::newRow("every other row removed: one reset")
        << positions(3000) << named(everyOther) << area << QStringList{"reset"};
    // Neighbours on screen share a signal, eight at a time: a slice of
    // changes ends between two signals.
    QStringList inEights;
    for (int first = 1; first <= 600; first += 8)
        inEights << QStringLiteral("changed %1-%2 name").arg(first).arg(std::min(600, first + 7));
    QTest::newRow("more rows than the pairing table: paired in place")
        << positions(600) << named(QVector<QString>(600, QStringLiteral("Same")).toList()) << 99999
        << inEights;
}

void TestRowUpdates::newDocumentSignalsWhatChanged()
{
    QFETCH(QJsonDocument, before);
    QFETCH(QJsonDocument, after);
    QFETCH(int, areaHeight);
    QFETCH(QStringList, expected);

    ListModel model(nullptr, m_clock);
    model.setScrollAreaHeight(areaHeight);
    model.processJsonDocument(before);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    SignalLog log(&model);

    model.processJsonDocument(after);
    // Changes of rows out of sight follow the others at the next turn.
    m_clock.ringDue();
    QCOMPARE(log.lines, expected);

    // The rows are those of a model that only ever saw the new document.
    ListModel fresh;
    fresh.setScrollAreaHeight(areaHeight);
    fresh.processJsonDocument(after);
    QCOMPARE(model.scroll(), fresh.scroll());
    QCOMPARE(model.rowCount(), fresh.rowCount());
    for (int row = 0; row < fresh.rowCount(); ++row) {
        for (int role = Roles::First; role <= Roles::Last; ++role) {
            const QVariant expected = value(fresh, row, role);
            const QVariant actual = value(model, row, role);
            QVERIFY2(actual.userType() == expected.userType() && actual == expected,
                     qPrintable(QStringLiteral("row %1 role %2").arg(row).arg(role)));
        }
    }
}

void TestRowUpdates::advertBlockFollowsTheResultRows()
{
    QSettings().setValue("displayAdvert", true); // six advert block rows
    ListModel model;
    model.setScrollAreaHeight(100);
    model.processJsonDocument(named(letters("AB")));
    QVERIFY(model.scroll());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    SignalLog log(&model);

    model.processJsonDocument(named(letters("AXB")));
    QCOMPARE(log.lines, QStringList{"inserted 2-2"});
    QCOMPARE(model.rowCount(), 10);
    QCOMPARE(value(model, 2, Roles::Name), QVariant("X"));
    QCOMPARE(rowType(model, 4), RowType::Blank);
    QCOMPARE(rowType(model, 7), RowType::Advert);
}

namespace {

QStringList numbered(const QString &prefix, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << prefix + QString::number(i);
    return names;
}

// The rows a spy on dataChanged has seen, and how often.
QHash<int, int> rowsSignalled(const QSignalSpy &spy)
{
    QHash<int, int> rows;
    for (const QList<QVariant> &signal : spy) {
        for (int row = signal.at(0).toModelIndex().row(); row <= signal.at(1).toModelIndex().row();
             ++row)
            ++rows[row];
    }
    return rows;
}

// The rows signalled so far, in order.
QVector<int> sortedRows(const QSignalSpy &spy)
{
    QVector<int> rows = rowsSignalled(spy).keys().toVector();
    std::sort(rows.begin(), rows.end());
    return rows;
}

QVector<int> rowRange(int first, int last)
{
    QVector<int> rows;
    for (int row = first; row <= last; ++row)
        rows << row;
    return rows;
}

} // namespace

void TestRowUpdates::rowsOutOfSightChangeAfterTheRowsOnScreen_data()
{
    QTest::addColumn<int>("topRow");
    QTest::addColumn<QStringList>("atOnce");
    QTest::addColumn<int>("firstLater");

    // A blank row and 99 archers scrolling in an area of 4 rows of 30 pixels:
    // the rows on screen, 9 below and 2 above, round the end of the list,
    // change at once, eight neighbours at most a signal.
    QTest::newRow("at the top") << 0
                                << QStringList{"changed 1-8 name", "changed 9-12 name",
                                               "changed 98-99 name"}
                                << 13;
    QTest::newRow("further down") << 50 << QStringList{"changed 48-55 name", "changed 56-62 name"}
                                  << 63;
}

void TestRowUpdates::rowsOutOfSightChangeAfterTheRowsOnScreen()
{
    QFETCH(int, topRow);
    QFETCH(QStringList, atOnce);
    QFETCH(int, firstLater);

    ListModel model(nullptr, m_clock);
    model.setScrollAreaHeight(100);
    model.processJsonDocument(named(numbered("A", 99)));
    QCOMPARE(model.rowCount(), 100);
    model.setCurrentRowIndex(topRow);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    SignalLog log(&model);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    model.processJsonDocument(named(numbered("B", 99)));
    QCOMPARE(log.lines, atOnce);
    // The model holds the new values at once; only the signals wait.
    QCOMPARE(value(model, 50, Roles::Name), QVariant("B49"));

    // Then every other row once (the blank row stays), the rows about to
    // come first.
    m_clock.ringDue();
    QCOMPARE(rowsSignalled(changes).size(), 99);
    QVERIFY(
        log.lines.value(atOnce.size()).startsWith(QStringLiteral("changed %1-").arg(firstLater)));
    for (int count : rowsSignalled(changes))
        QCOMPARE(count, 1);
}

void TestRowUpdates::pendingChangesComeBeforeNewRows()
{
    ListModel model(nullptr, m_clock);
    model.setScrollAreaHeight(100);
    model.processJsonDocument(named(numbered("A", 99)));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.processJsonDocument(named(numbered("B", 99)));
    QVERIFY(rowsSignalled(changes).size() < 99);

    // Their row numbers would not hold after the insertion.
    SignalLog log(&model);
    model.processJsonDocument(named(QStringList{"X"} + numbered("B", 99)));
    QCOMPARE(rowsSignalled(changes).size(), 99);
    QCOMPARE(log.lines, (QStringList{"changed 13-97 name", "inserted 1-1"}));
    QCOMPARE(value(model, 1, Roles::Name), QVariant("X"));
}

void TestRowUpdates::rowsOutOfSightComeInSlicesOfTheModelsClock()
{
    // A millisecond passes at every reading.
    TestClock clock;
    clock.setStepPerReadingNs(Clock::kNsPerMs);
    ListModel model(nullptr, clock);
    model.setScrollAreaHeight(100);
    model.processJsonDocument(named(numbered("A", 99)));
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.processJsonDocument(named(numbered("B", 99)));
    const int atOnce = changes.count();

    // A slice lasts four milliseconds of the model's clock: four rows each.
    // The first follows at the next turn, the others half a frame apart, so
    // that the scene draws a frame between two.
    clock.ringDue();
    QCOMPARE(changes.count(), atOnce + 4);
    for (int slice = 2; slice <= 3; ++slice) {
        clock.ringDue();
        QCOMPARE(changes.count(), atOnce + 4 * (slice - 1));
        clock.advanceMs(8);
        QCOMPARE(changes.count(), atOnce + 4 * slice);
    }
    // The rest within a second.
    clock.advanceMs(1000);
    QCOMPARE(rowsSignalled(changes).size(), 99);
}

void TestRowUpdates::rowsOnScreenComeInSlicesToo()
{
    // A millisecond passes at every reading; 41 rows on screen.
    TestClock clock;
    clock.setStepPerReadingNs(Clock::kNsPerMs);
    ListModel model(nullptr, clock);
    model.setScrollAreaHeight(1200);
    model.processJsonDocument(named(numbered("A", 99)));
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.processJsonDocument(named(numbered("B", 99)));

    // Four signals of eight neighbours in the first slice, before the next
    // frame; the other rows on screen in the next slice, before any other.
    QCOMPARE(sortedRows(changes), rowRange(1, 32));
    // The 9 rows below and the 2 above the screen come with them.
    clock.ringDue();
    QCOMPARE(sortedRows(changes), rowRange(1, 49) + QVector<int>({98, 99}));
    clock.advanceMs(1000);
    QCOMPARE(rowsSignalled(changes).size(), 99);
}

void TestRowUpdates::rowsOnScreenInEveryColumnComeFirst()
{
    ListModel model(nullptr, m_clock);
    model.setScrollAreaHeight(100);
    model.processJsonDocument(named(numbered("A", 99)));
    // Two columns of 4 rows, the second showing rows 60 to 63.
    model.setColumnRows(0, {0, 1, 2, 3});
    model.setColumnRows(1, {60, 61, 62, 63});
    SignalLog log(&model);
    model.processJsonDocument(named(numbered("B", 99)));
    QCOMPARE(log.lines, (QStringList{"changed 1-8 name", "changed 9-12 name", "changed 58-65 name",
                                     "changed 66-72 name", "changed 98-99 name"}));

    // The second column out of use: its rows wait for the next turn.
    m_clock.advanceMs(1000);
    model.setColumnRows(1, {});
    log.lines.clear();
    model.processJsonDocument(named(numbered("C", 99)));
    QCOMPARE(log.lines,
             (QStringList{"changed 1-8 name", "changed 9-12 name", "changed 98-99 name"}));
}

QTEST_GUILESS_MAIN(TestRowUpdates)
#include "tst_rowupdates.moc"
