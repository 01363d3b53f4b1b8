/*
 * Checks which rows stand out after a new document, for how long, and what the model signals when
 * that changes. Small builders make JSON documents, a ListModel takes them one after another, and
 * standingRows() and MarkSignals show the marks as state and as signals. Time comes from one
 * TestClock handed to each model, so seconds pass only when a test advances it. A list has to be
 * shown once before a further document of it can mark rows, which is why the tests send at least
 * two.
 */
#include "isolatedsettings.h"
#include "model/settingsstore.h"
#include "modelfixture.h"
#include "testclock.h"

#include "model/displaysettings.h"

#include <QAbstractItemModelTester>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

using namespace ModelFixture;

namespace {

// The categories and teams are pieces of JSON text put in as they are; without categories the
// ranking is an empty array.
QJsonDocument ranking(int volley, const QByteArrayList &categories, const QByteArray &teams = "{}")
{
    return document(R"({"dataType":"ranking","volleyIndex":)" + QByteArray::number(volley) +
                    R"(,"ranking":[)" + categories.join(',') + R"(],"team":)" + teams + "}");
}

// An archer of a ranking.
QByteArray archer(const char *rank, const char *name, int total)
{
    // The name goes in unescaped, so it must hold no quote or backslash.
    return QByteArray(R"({"rank":")") + rank + R"(","archer":{"name":")" + name + R"(","total":)" +
           QByteArray::number(total) + "}}";
}

QByteArray category(const char *name, const QByteArrayList &archers)
{
    return QByteArray(R"({"runningCateg":true,"categName":")") + name + R"(","archerList":[)" +
           archers.join(',') + "]}";
}

// The rows that stand out, counted once.
QVector<int> standingRows(const QAbstractItemModel &model)
{
    QVector<int> rows;
    // Rows are collected from the top down, so the expected lists must be in ascending order to
    // compare equal.
    for (int row = 0; row < model.rowCount(); ++row) {
        if (value(model, row, Roles::StandsOut).toBool())
            rows << row;
    }
    return rows;
}

// The rows signalled as they start or stop standing out.
class MarkSignals : public QObject
{
public:
    // It records only what is signalled after its construction, so where a test creates it decides
    // which changes count.
    explicit MarkSignals(const QAbstractItemModel &model)
    {
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &from, const QModelIndex &to, const QVector<int> &roles) {
                    // The signal must name the StandsOut role. One with an empty role list, which
                    // in Qt means that any role may have changed, adds nothing here.
                    if (roles.contains(Roles::StandsOut)) {
                        for (int row = from.row(); row <= to.row(); ++row)
                            rows << row;
                    }
                });
    }
    // In the order of the signals, with a row signalled twice listed twice.
    QVector<int> rows;
};

} // namespace

class TestRowMarks : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each of its data rows, so none shares its
    // IsolatedSettings object with the one before.
    void init() { m_settings = std::make_unique<IsolatedSettings>(); }

    void rowsANewDocumentChangedStandOut_data();
    void rowsANewDocumentChangedStandOut();
    void firstDocumentOfAListMarksNothing_data();
    void firstDocumentOfAListMarksNothing();
    void marksCountTimeOnlyOnScreen();
    void marksCountTimeInEveryColumn();
    void marksMoveWithTheirRowsAndStartAgainWhenChangedAgain();
    void timeIsAStoredSettingAndZeroTurnsMarksOff();

private:
    // A model showing `first` and then `second`, as the results server sends
    // them, its rows 30 pixels high in an area of `areaHeight`.
    std::unique_ptr<ListModel> modelAfter(const QJsonDocument &first, const QJsonDocument &second,
                                          int areaHeight = 99999);

    std::unique_ptr<IsolatedSettings> m_settings;
    // Shared by the tests of this class, and it outlives their models, which are locals.
    TestClock m_clock;
};

// The first document only makes the list known; the marks come from what the second changes. With
// the default height no row is out of sight, so marks start to run out at once.
std::unique_ptr<ListModel> TestRowMarks::modelAfter(const QJsonDocument &first,
                                                    const QJsonDocument &second, int areaHeight)
{
    auto model = std::make_unique<ListModel>(nullptr, m_clock);
    model->setScrollAreaHeight(areaHeight);
    model->processJsonDocument(first);
    model->processJsonDocument(second);
    // Rings what is due already without using up any of the marks' time: the tests count the full
    // 5 s from here.
    m_clock.ringDue();
    return model;
}

void TestRowMarks::rowsANewDocumentChangedStandOut_data()
{
    QTest::addColumn<QJsonDocument>("before");
    QTest::addColumn<QJsonDocument>("after");
    QTest::addColumn<QVector<int>>("standing");

    // Position lists start with a blank row.
    QTest::newRow("same document")
        << named(letters("ABCD")) << named(letters("ABCD")) << QVector<int>();
    // The blank row is row 0 and A is row 1, so X, in the place of B, is row 2.
    QTest::newRow("changed archer")
        << named(letters("ABC")) << named(letters("AXC")) << QVector<int>{2};
    // X comes in as row 1 and pushes A, B and C to rows 2 to 4, which do not stand out for having
    // moved; Y is row 5.
    QTest::newRow("arrivals") << named(letters("ABC")) << named(letters("XABCY"))
                              << QVector<int>{1, 5};
    QTest::newRow("departure marks nothing")
        << named(letters("ABCD")) << named(letters("ABD")) << QVector<int>();
    QTest::newRow("target changed")
        << positions(2) << document(R"({"dataType":"position","archerList":[{"name":"Archer 0"},
                                        {"name":"Archer 1","position":"2B"}]})")
        << QVector<int>{2};

    // Rows 0 and 1: a blank row and the category's title.
    const QByteArray ann = archer("1", "Ann", 600);
    const QByteArray bob = archer("2", "Bob", 590);
    const QByteArray cid = archer("3", "Cid", 580);
    // The next volley goes on with the same list.
    QTest::newRow("total changed")
        << ranking(3, {category("A", {ann, bob, cid})})
        << ranking(4, {category("A", {ann, archer("2", "Bob", 595), cid})}) << QVector<int>{3};
    // Bob's total stays at 590, but his rank goes from 2 to 3, and that alone marks his row.
    QTest::newRow("ranks moved") << ranking(3, {category("A", {ann, bob, cid})})
                                 << ranking(4, {category("A", {ann, archer("2", "Cid", 592),
                                                               archer("3", "Bob", 590)})})
                                 << QVector<int>{3, 4};
    QTest::newRow("category renamed: titles never stand out")
        << ranking(3, {category("A", {ann, bob})}) << ranking(3, {category("B", {ann, bob})})
        << QVector<int>();
    // The new category adds a blank row 3, its title in row 4 and Bob in row 5.
    QTest::newRow("category arrives: its archers only")
        << ranking(3, {category("A", {ann})})
        << ranking(3, {category("A", {ann}), category("B", {bob})}) << QVector<int>{5};

    const QByteArray teams = R"({"T":[{"rank":1,"name":"Eagles","score":10}]})";
    QTest::newRow("team score") << ranking(3, {}, teams)
                                << ranking(3, {},
                                           R"({"T":[{"rank":1,"name":"Eagles","score":12}]})")
                                << QVector<int>{2};

    auto matches = [](int score) {
        return document(R"({"dataType":"matches","title":"M","targetList":[{"target":1,
            "archerList":[{"initialRank":1,"name":"Ann","score":)" +
                        QByteArray::number(score) +
                        R"(},{"initialRank":2,"name":"Bob","score":4}]}]})");
    };
    // Only Ann's score differs between the two documents, so a single row is expected although the
    // match has two archers.
    QTest::newRow("match score") << matches(2) << matches(4) << QVector<int>{2};
}

void TestRowMarks::rowsANewDocumentChangedStandOut()
{
    QFETCH(QJsonDocument, before);
    QFETCH(QJsonDocument, after);
    QFETCH(QVector<int>, standing);

    // Rows out of sight too, and the advert's, which never stand out.
    QSettings().setValue("displayAdvert", true);
    auto model = std::make_unique<ListModel>(nullptr, m_clock);
    // In this mode a broken model rule, such as a wrong insert or remove signal, fails the running
    // test.
    QAbstractItemModelTester tester(model.get(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Room for two rows of 30 pixels, so most of the expected rows lie below the area and must be
    // marked all the same.
    model->setScrollAreaHeight(60);
    model->processJsonDocument(before);
    // Connected after the first document, so that only the second one's signals are checked.
    MarkSignals signalled(*model);
    model->processJsonDocument(after);
    m_clock.ringDue();

    QCOMPARE(standingRows(*model), standing);
    // Inserted rows come with their mark; kept rows say so.
    for (int row : qAsConst(signalled.rows))
        QVERIFY(standing.contains(row));
}

void TestRowMarks::firstDocumentOfAListMarksNothing_data()
{
    QTest::addColumn<QJsonDocument>("first");
    QTest::addColumn<QJsonDocument>("second");
    QTest::addColumn<QJsonDocument>("third");

    // Ann is in row 2 in both builders: here below a blank row and the title, in the position list
    // below a blank row and Bob. One expected row therefore serves every case.
    auto rankingOf = [](int total) {
        return ranking(3, {category("A", {archer("1", "Ann", total), archer("2", "Bob", 590)})});
    };
    auto positionsOf = [](const char *title, const char *target) {
        return document(QByteArray(R"({"dataType":"position","title":")") + title +
                        R"(","archerList":[{"name":"Bob"},{"name":"Ann","position":")" + target +
                        R"("}]})");
    };
    // The sample shown at start is no list of the server's.
    QTest::newRow("first document") << QJsonDocument() << rankingOf(600) << rankingOf(610);
    QTest::newRow("another type") << named(letters("AB")) << rankingOf(600) << rankingOf(610);
    QTest::newRow("another title")
        << positionsOf("R", "1A") << positionsOf("S", "2A") << positionsOf("S", "3A");
}

void TestRowMarks::firstDocumentOfAListMarksNothing()
{
    QFETCH(QJsonDocument, first);
    QFETCH(QJsonDocument, second);
    QFETCH(QJsonDocument, third);

    ListModel model(nullptr, m_clock);
    // A null document stands for a model that has received none yet.
    if (!first.isNull())
        model.processJsonDocument(first);
    // In the "another title" case Ann's target changes here too, from 1A to 2A, but the new title
    // makes it another list and nothing is marked.
    model.processJsonDocument(second);
    QCOMPARE(standingRows(model), QVector<int>());
    // The same list again: what it changed stands out.
    model.processJsonDocument(third);
    QCOMPARE(standingRows(model), QVector<int>{2});
}

void TestRowMarks::marksCountTimeOnlyOnScreen()
{
    // 41 rows, 4 on screen at a time (3 whole ones and one leaving).
    QStringList names = letters("ABCDEFGHIJKLMNOPQRSTUVWXYZ") + letters("abcdefghijklmn");
    const auto model = modelAfter(named(names), named(names), 100);
    QVERIFY(model->scroll());
    // The blank row comes first, so the name at index 29 is shown in row 30.
    names[29] = QStringLiteral("Changed");
    model->processJsonDocument(named(names));
    m_clock.ringDue();
    MarkSignals ended(*model);
    QCOMPARE(standingRows(*model), QVector<int>{30});

    // Out of sight for a minute: still marked when the list brings it up.
    m_clock.advanceMs(60000);
    QCOMPARE(standingRows(*model), QVector<int>{30});
    // Rows 28 to 31 are now on screen, and row 30 uses up 2 of its 5 s.
    model->setCurrentRowIndex(28);
    m_clock.advanceMs(2000);
    // Gone by again, with 3 s left.
    model->setCurrentRowIndex(31);
    m_clock.advanceMs(60000);
    QCOMPARE(standingRows(*model), QVector<int>{30});
    // The next lap.
    model->setCurrentRowIndex(27);
    // Rows 27 to 30 are on screen, row 30 being the one partly shown. With the 2000 ms from before
    // this makes 4999 ms, one short of the end.
    m_clock.advanceMs(2999);
    QCOMPARE(standingRows(*model), QVector<int>{30});
    QVERIFY(ended.rows.isEmpty());
    m_clock.advanceMs(1);
    QCOMPARE(standingRows(*model), QVector<int>());
    // The end of the mark is signalled once, and for this row alone.
    QCOMPARE(ended.rows, QVector<int>{30});
    // With no mark left the model must not keep an alarm waiting.
    QCOMPARE(m_clock.pendingAlarms(), 0);
}

void TestRowMarks::marksCountTimeInEveryColumn()
{
    // 41 rows in two columns of 4 rows on screen, each its own share.
    QStringList names = letters("ABCDEFGHIJKLMNOPQRSTUVWXYZ") + letters("abcdefghijklmn");
    const auto model = modelAfter(named(names), named(names), 100);
    QVERIFY(model->scroll());
    // Indexes 4 and 24 are rows 5 and 25, below the blank row.
    names[4] = QStringLiteral("First column");
    names[24] = QStringLiteral("Second column");
    model->processJsonDocument(named(names));
    m_clock.ringDue();
    QCOMPARE(standingRows(*model), (QVector<int>{5, 25}));
    // From here each column names its own rows on screen, and a mark counts down if its row is in
    // either of them.
    model->setColumnRows(0, {3, 4, 5, 6});
    model->setColumnRows(1, {24, 25, 26, 27});

    // Each on screen in its own column: both run out together.
    m_clock.advanceMs(3000);
    // The second column is no longer in use: its row waits, 2 s left.
    model->setColumnRows(1, {});
    m_clock.advanceMs(2000);
    // Row 5 has had 3 + 2 s and is done; row 25 stood still at 3 s while its column was empty.
    QCOMPARE(standingRows(*model), QVector<int>{25});
    // Back in two columns, the row a lap further on.
    model->setColumnRows(1, {25, 26, 27, 28});
    m_clock.advanceMs(2000);
    QCOMPARE(standingRows(*model), QVector<int>());
}

void TestRowMarks::marksMoveWithTheirRowsAndStartAgainWhenChangedAgain()
{
    const auto model = modelAfter(named(letters("ABCD")), named(letters("AXCD")));
    m_clock.advanceMs(3000);
    // Two arrivals above it: X moves down with 2 s left; C changes, for 5 s.
    model->processJsonDocument(named(letters("UVAXYD")));
    // The rows are now blank, U, V, A, X, Y, D: the arrivals are 1 and 2, X has moved from 2 to 4,
    // and Y in the place of C is 5.
    QCOMPARE(standingRows(*model), (QVector<int>{1, 2, 4, 5}));
    m_clock.advanceMs(2000);
    // X has used its last 2 s, while U, V and Y have 3 s left.
    QCOMPARE(standingRows(*model), (QVector<int>{1, 2, 5}));
    // Changed again: the whole time again.
    model->processJsonDocument(named(letters("UVAXZD")));
    m_clock.advanceMs(2000);
    // U and V are down to 1 s. Z replaced Y in row 5 and started again at 5 s, so it has 3 s left.
    QCOMPARE(standingRows(*model), (QVector<int>{1, 2, 5}));
    m_clock.advanceMs(1000);
    QCOMPARE(standingRows(*model), (QVector<int>{5}));
    m_clock.advanceMs(2000);
    QCOMPARE(standingRows(*model), QVector<int>());
}

void TestRowMarks::timeIsAStoredSettingAndZeroTurnsMarksOff()
{
    {
        ListModel model(nullptr, m_clock);
        QCOMPARE(model.highlightSeconds(), 5);
        model.setHighlightSeconds(99);
        // Values above the range are brought down to its upper end, 30.
        QCOMPARE(model.highlightSeconds(), 30);
        SettingsStore::shared()->minus(QStringLiteral("highlightSeconds"));
        // A step made in the shared store reaches a model that already exists.
        QCOMPARE(model.highlightSeconds(), 29);
    }
    // Read once the model is gone: the value lives in the settings, and the next model starts from
    // it.
    QCOMPARE(QSettings().value("highlightSeconds").toInt(), 29);

    const auto model = modelAfter(named(letters("ABCD")), named(letters("AXCD")));
    QCOMPARE(model->highlightSeconds(), 29);
    // X has 9 of its 29 s left after this.
    m_clock.advanceMs(20000);
    // A shorter time shortens the marks under way.
    model->setHighlightSeconds(5);
    m_clock.advanceMs(4999);
    // The 20 s already spent exceed the new time of 5 s, yet the mark must not end at once: it
    // still stands 4999 ms later.
    QCOMPARE(standingRows(*model), QVector<int>{2});
    model->processJsonDocument(named(letters("AXYD")));
    // X in row 2 has 1 ms left and Y has just arrived in row 3, so two marks are under way when
    // the time is set to 0.
    QCOMPARE(standingRows(*model), (QVector<int>{2, 3}));

    MarkSignals ended(*model);
    QSignalSpy changed(model.get(), &ListModel::highlightSecondsChanged);
    // A negative time is raised to 0, which ends the marks at once, without the clock moving, and
    // signals their rows.
    model->setHighlightSeconds(-1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model->highlightSeconds(), 0);
    QCOMPARE(standingRows(*model), QVector<int>());
    QCOMPARE(ended.rows, (QVector<int>{2, 3}));
    model->processJsonDocument(named(letters("AXYZ")));
    // Z is a change that would mark row 4 if the time were above 0.
    QCOMPARE(standingRows(*model), QVector<int>());
    QCOMPARE(m_clock.pendingAlarms(), 0);
}

QTEST_GUILESS_MAIN(TestRowMarks)

#include "tst_rowmarks.moc"
