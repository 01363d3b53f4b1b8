/*
 * Drives ListModel with small JSON documents and checks the rows, roles, scroll flag, row height
 * and subtitle it exposes. Rows take 30 pixels unless the settings say otherwise, and the model
 * scrolls when their total height exceeds the area height. Most tests therefore set the area
 * first, load a document and then read the flag. The subtitle depends on both: it follows the
 * current row while the list scrolls and is empty once the list stands still. Signal spies are
 * attached after the setup, so they count only the step under test.
 */
#include "isolatedsettings.h"
#include "model/settingsstore.h"
#include "modelfixture.h"

#include <QAbstractItemModelTester>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <iterator>

using namespace ModelFixture;

class TestListModel : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void sampleDocumentIsShownAtStart();
    void storeWithoutKeysGivesDefaults();
    void everyRoleHasOneName();
    void builderSetsExactlyItsRoles_data();
    void builderSetsExactlyItsRoles();
    void matchRowFillsMissingVolleysAndMarkers();
    void rowsAreHeldOnceWhileScrolling();
    void resultsAndAdvertsAreHeldOnce();
    void rowsOutsideTheLookupAreInvalid();
    void emptyModelHasNoRowsWhateverTheFlag();

    void scrollDecision_data();
    void scrollDecision();
    void scrollAreaHeightAlwaysResetsAndDecides();
    void defaultAreaKeepsLongListsStill();
    void rowHeightSteps_data();
    void rowHeightSteps();
    void rowHeightSurvivesNewInstance();

    void subtitleFollowsRowBelowTop_data();
    void subtitleFollowsRowBelowTop();
    void standingListHasNoSubtitle_data();
    void standingListHasNoSubtitle();

private:
    // Replaced by init() before each test function and each data row. A test that stores a value
    // must do so after init() and before it builds its model.
    std::unique_ptr<IsolatedSettings> m_settings;
};

// QTest calls this slot by its name before each run, once per data row for the tests that have a
// table.
void TestListModel::init()
{
    m_settings = std::make_unique<IsolatedSettings>();
}

void TestListModel::sampleDocumentIsShownAtStart()
{
    ListModel model;
    // The tester checks the model's consistency now and again on each change signal, and reports a
    // violation as a failure of the running test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.title(), QStringLiteral("Écran de réglage"));
    // Four categories of 10, 4, 3 and 5 archers and two team categories of 2
    // and 3 teams, each introduced by a blank and a heading row.
    QCOMPARE(model.rowCount(), 22 + 4 * 2 + 5 + 2 * 2);
    // 39 rows of 30 pixels make 1170, which fits the 9999 pixels assumed until a height is set.
    QVERIFY(!model.scroll());
    QCOMPARE(rowType(model, 0), RowType::Blank);
    QCOMPARE(rowType(model, 1), RowType::Categ);
}

void TestListModel::storeWithoutKeysGivesDefaults()
{
    ListModel model;
    QCOMPARE(model.rowHeight(), 30);
    QCOMPARE(model.advertLineCount(), 5);
    QCOMPARE(model.displayAdvert(), false);
    QCOMPARE(model.advertFile(), QString());
    QCOMPARE(model.subtitle(), QString());
}

void TestListModel::everyRoleHasOneName()
{
    // The scene reads the roles by name: each role a row may hold has its
    // own, and so does each of the model's own roles, named once.
    ListModel model;
    const QHash<int, QByteArray> roles = model.roleNames();
    const int named = int(std::size(Roles::kNames));
    QCOMPARE(roles.size(), named);
    QSet<QByteArray> names;
    for (int role = Roles::First; role <= Roles::Last; ++role)
        QVERIFY(!roles.value(role).isEmpty());
    // A set drops duplicates, so its size equals the number of names only if no two roles share
    // one.
    for (const QByteArray &name : roles)
        names.insert(name);
    QCOMPARE(names.size(), named);
    QCOMPARE(roles.value(Roles::RowType), QByteArray("rowType"));
}

void TestListModel::builderSetsExactlyItsRoles_data()
{
    QTest::addColumn<DisplayRow>("row");
    QTest::addColumn<RowType::Type>("type");
    // Keyed by role name. A name left out of the map means that the role must be invalid in that
    // row, so a new role in a builder needs an entry here too.
    QTest::addColumn<QVariantMap>("values");

    QTest::newRow("blank") << DisplayRow::blank() << RowType::Blank << QVariantMap();
    QTest::newRow("cut") << DisplayRow::cut() << RowType::Cut << QVariantMap();
    QTest::newRow("categ") << DisplayRow::categ("Arc nu") << RowType::Categ
                           << QVariantMap{{"name", "Arc nu"}};
    QTest::newRow("title") << DisplayRow::title("Cible 3 - X") << RowType::Title
                           << QVariantMap{{"name", "Cible 3 - X"}};
    QTest::newRow("rank") << DisplayRow::rank("2", "Ann", "Club", 28, 300, 590, -1, 2, "4C", false)
                          << RowType::Rank
                          << QVariantMap{{"rank", "2"},      {"name", "Ann"},
                                         {"club", "Club"},   {"volley", 28},
                                         {"score", 300},     {"overallScore", 590},
                                         {"shift", -1},      {"trend", 2},
                                         {"position", "4C"}, {"currentRound", false}};
    QTest::newRow("position") << DisplayRow::position("Ann", "Club", "Cat", "1A", true)
                              << RowType::Position
                              << QVariantMap{{"name", "Ann"},
                                             {"club", "Club"},
                                             {"categ", "Cat"},
                                             {"position", "1A"},
                                             {"trispot", true}};
    QTest::newRow("team") << DisplayRow::team("1", "Team", 1600) << RowType::Team
                          << QVariantMap{{"rank", "1"}, {"name", "Team"}, {"score", 1600}};
    QTest::newRow("advert") << DisplayRow::advert(5, "file:///ad.png") << RowType::Advert
                            << QVariantMap{{"span", 5}, {"location", "file:///ad.png"}};
}

void TestListModel::builderSetsExactlyItsRoles()
{
    QFETCH(DisplayRow, row);
    QFETCH(RowType::Type, type);
    QFETCH(QVariantMap, values);

    const QHash<int, QByteArray> names = Roles::names();
    QCOMPARE(row.rowType(), type);
    QCOMPARE(row.value(Roles::RowType), QVariant(int(type)));
    // The loop starts at Name because the row type was compared just above and is not in the
    // expected map.
    for (int role = Roles::Name; role <= Roles::Last; ++role) {
        const QString name = QString::fromLatin1(names.value(role));
        const QVariant expected = values.value(name);
        const QVariant actual = row.value(role);
        // Comparing validity in both directions catches a role the builder forgot as well as one
        // it should not have set.
        QVERIFY2(actual.isValid() == expected.isValid(), qPrintable(name));
        if (expected.isValid()) {
            // The type matters: a rank is text in rank and team rows, a number in match rows.
            QCOMPARE(actual.userType(), expected.userType());
            QCOMPARE(actual, expected);
        }
    }
    QVERIFY(!row.value(Roles::First - 1).isValid());
    QVERIFY(!row.value(Roles::Last + 1).isValid());
}

void TestListModel::matchRowFillsMissingVolleysAndMarkers()
{
    // Three volleys and two markers for five slots each: volleys 4 and 5 and markers 3 to 5 must
    // come out as -1.
    const DisplayRow row =
        DisplayRow::match(3, "Ann", {27, 28, 29}, {true, false}, 6, MatchOutcome::WonOnTieBreak);
    QCOMPARE(row.rowType(), RowType::Match);
    QCOMPARE(row.value(Roles::Rank), QVariant(3));
    QCOMPARE(row.value(Roles::MatchVolley1), QVariant(27));
    QCOMPARE(row.value(Roles::MatchVolley3), QVariant(29));
    QCOMPARE(row.value(Roles::MatchVolley4), QVariant(-1));
    QCOMPARE(row.value(Roles::MatchVolley5), QVariant(-1));
    QCOMPARE(row.value(Roles::MatchMarker1), QVariant(true));
    QCOMPARE(row.value(Roles::MatchMarker2), QVariant(false));
    for (int role = Roles::MatchMarker3; role <= Roles::MatchMarker5; ++role) {
        // A marker that is set is a bool and a missing one is the int -1, so the same role carries
        // two types. Read as a bool, -1 would become true, so a reader must test for -1 first.
        QCOMPARE(row.value(role).userType(), int(QMetaType::Int));
        QCOMPARE(row.value(role), QVariant(-1));
    }
    QCOMPARE(row.value(Roles::Score), QVariant(6));
    QCOMPARE(row.value(Roles::Winner), QVariant(int(MatchOutcome::WonOnTieBreak)));
    QVERIFY(!row.value(Roles::Club).isValid());

    // Entries past the fifth volley are ignored.
    const DisplayRow seven =
        DisplayRow::match(1, "B", {1, 2, 3, 4, 5, 6, 7}, {}, 0, MatchOutcome::Undecided);
    QCOMPARE(seven.value(Roles::MatchVolley5), QVariant(5));
    QCOMPARE(seven.value(Roles::MatchMarker1), QVariant(-1));
}

void TestListModel::rowsAreHeldOnceWhileScrolling()
{
    ListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // 300 pixels hold ten rows of 30. Three archers give 4 rows, or 120 pixels, and stand still;
    // ten archers give 11 rows, or 330 pixels, and scroll.
    model.setScrollAreaHeight(300);
    // A target list starts with a blank row.
    model.processJsonDocument(positions(3));
    QVERIFY(!model.scroll());
    QCOMPARE(model.rowCount(), 4);

    model.processJsonDocument(positions(10));
    QVERIFY(model.scroll());
    // The count stays at 11 although the list scrolls: no second copy of the rows is appended for
    // the wrap-around, and row 11 below is already out of range.
    QCOMPARE(model.rowCount(), 11);
    QCOMPARE(value(model, 1, Roles::Name), QVariant("Archer 0"));
    QVERIFY(!value(model, 11, Roles::RowType).isValid());
}

void TestListModel::resultsAndAdvertsAreHeldOnce()
{
    ListModel model;
    model.setScrollAreaHeight(10);
    model.processJsonDocument(positions(2)); // a blank row and two archers
    model.setDisplayAdvert(true);            // count 5: six advert block rows
    QVERIFY(model.scroll());
    QCOMPARE(model.rowCount(), 9);
    QCOMPARE(value(model, 1, Roles::Name), QVariant("Archer 0"));
    // The advert block follows the last result directly: 3 result rows plus 6 block rows make 9,
    // so the block fills rows 3 to 8, begins and ends with a blank, and has its advert at row 6.
    QCOMPARE(rowType(model, 3), RowType::Blank);
    QCOMPARE(rowType(model, 6), RowType::Advert);
    QCOMPARE(rowType(model, 8), RowType::Blank);
    QVERIFY(!value(model, 9, Roles::RowType).isValid());
}

void TestListModel::rowsOutsideTheLookupAreInvalid()
{
    ListModel model;
    model.processJsonDocument(positions(3));
    for (int role = Roles::First; role <= Roles::Last; ++role)
        QVERIFY(!value(model, -1, role).isValid());
    QVERIFY(!model.data(QModelIndex(), Roles::RowType).isValid());
    // A team row has no club; its rank is text, as sent, like a rank row's.
    model.processJsonDocument(document(
        R"({"dataType":"ranking","team":{"T":[{"rank":2,"name":"A"}]},
            "ranking":[{"runningCateg":true,"archerList":[{"rank":"5"}]}]})"));
    // The individual ranking comes before the teams although the JSON names the teams first:
    // blank, heading and rank row are rows 0 to 2, then blank, heading and team row are rows 3 to
    // 5.
    QCOMPARE(value(model, 2, Roles::Rank).userType(), int(QMetaType::QString));
    QCOMPARE(rowType(model, 5), RowType::Team);
    // The team's rank is the number 2 in the JSON and reads back as the text "2".
    QCOMPARE(value(model, 5, Roles::Rank), QVariant(QStringLiteral("2")));
    QVERIFY(!value(model, 5, Roles::Club).isValid());
}

void TestListModel::emptyModelHasNoRowsWhateverTheFlag()
{
    ListModel model;
    model.setScrollAreaHeight(-1); // 0 rows x 30 > -1: the flag turns on
    model.processJsonDocument(positions(0));
    QVERIFY(model.scroll());
    // No archers means no rows at all, not even the leading blank, so a set scroll flag does not
    // imply that there is a row to show.
    QCOMPARE(model.rowCount(), 0);
    model.setScrollAreaHeight(100);
    QVERIFY(!model.scroll());
    QCOMPARE(model.rowCount(), 0);
}

void TestListModel::scrollDecision_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("areaHeight");
    QTest::addColumn<bool>("scrollingBefore");
    QTest::addColumn<bool>("scrollingAfter");

    // 10 rows of 30 pixels equal the area of 300 exactly. The comparison is strict, so this list
    // stands still, while the 11 rows of the next case need 330 and scroll.
    QTest::newRow("exactly fills, was scrolling") << 10 << 300 << true << false;
    QTest::newRow("overflows, was standing") << 11 << 300 << false << true;
    QTest::newRow("overflows, already scrolling") << 11 << 300 << true << true;
    QTest::newRow("fits, already standing") << 2 << 300 << false << false;
}

void TestListModel::scrollDecision()
{
    QFETCH(int, rows);
    QFETCH(int, areaHeight);
    QFETCH(bool, scrollingBefore);
    QFETCH(bool, scrollingAfter);

    ListModel model;
    model.setScrollAreaHeight(areaHeight);
    // Brings the model into the starting state: 100 archers give 101 rows, or 3030 pixels, and
    // scroll, while one archer gives 2 rows, or 60 pixels, and stands.
    model.processJsonDocument(positions(scrollingBefore ? 100 : 1));
    QCOMPARE(model.scroll(), scrollingBefore);

    QSignalSpy scrollSpy(&model, &ListModel::scrollChanged);
    QSignalSpy resetSpy(&model, &QAbstractItemModel::modelReset);
    model.processJsonDocument(positions(rows - 1)); // a blank row first

    QCOMPARE(model.scroll(), scrollingAfter);
    const bool changed = scrollingAfter != scrollingBefore;
    // The signal marks a change of the flag, not each document: a document that leaves the flag as
    // it was emits nothing.
    QCOMPARE(scrollSpy.count(), changed ? 1 : 0);
    if (changed)
        QCOMPARE(scrollSpy.first().first().toBool(), scrollingAfter);
    // The new rows and the flag reach the scene as row signals, never as a reset.
    QCOMPARE(resetSpy.count(), 0);
    QCOMPARE(model.rowCount(), rows);
}

void TestListModel::scrollAreaHeightAlwaysResetsAndDecides()
{
    ListModel model;
    model.processJsonDocument(positions(9)); // ten rows of 30 pixels
    model.setScrollAreaHeight(300);
    QVERIFY(!model.scroll());
    QSignalSpy resetSpy(&model, &QAbstractItemModel::modelReset);
    // Setting the same height again still resets the model, so a caller cannot count on an
    // unchanged value being ignored.
    model.setScrollAreaHeight(300);
    QCOMPARE(resetSpy.count(), 1);
    // One pixel less is enough: ten rows need 300, which exceeds 299.
    model.setScrollAreaHeight(299);
    QCOMPARE(resetSpy.count(), 2);
    QVERIFY(model.scroll());
    QCOMPARE(model.rowCount(), 10);
}

void TestListModel::defaultAreaKeepsLongListsStill()
{
    // Before the scene reports its height the area is 9999 pixels.
    // A target list starts with a blank row.
    ListModel model;
    // 332 archers and the blank make 333 rows, or 9990 pixels, which still fit in 9999. One archer
    // more makes 334 rows, or 10020 pixels, and the list scrolls.
    model.processJsonDocument(positions(332));
    QVERIFY(!model.scroll());
    model.processJsonDocument(positions(333));
    QVERIFY(model.scroll());
}

void TestListModel::rowHeightSteps_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("increase");
    QTest::addColumn<int>("expected");

    // The height moves by one pixel a step and stays within 15 to 150, both included. At a bound,
    // a step outwards changes nothing.
    QTest::newRow("down at the bound") << 15 << false << 15;
    QTest::newRow("up at the bound") << 150 << true << 150;
    QTest::newRow("down to the bound") << 16 << false << 15;
    QTest::newRow("up to the bound") << 149 << true << 150;
    QTest::newRow("down from the default") << 30 << false << 29;
}

void TestListModel::rowHeightSteps()
{
    QFETCH(int, stored);
    QFETCH(bool, increase);
    QFETCH(int, expected);

    // Must be stored before the model is built, since the model is expected to start with this
    // height.
    QSettings().setValue("rowHeight", stored);
    ListModel model;
    QCOMPARE(model.rowHeight(), stored);
    // Removing the key lets the check further down tell whether the step wrote it. It also shows
    // that the step starts from the height in use: with 149 stored, the result is 150 and not 31,
    // one above the default.
    QSettings().remove("rowHeight");

    QSignalSpy heightSpy(&model, &ListModel::rowHeightChanged);
    // The model observes the store the operator's keys and buttons step.
    SettingsStore &store = *SettingsStore::shared();
    increase ? store.plus(QStringLiteral("rowHeight")) : store.minus(QStringLiteral("rowHeight"));

    QCOMPARE(model.rowHeight(), expected);
    const bool changed = expected != stored;
    QCOMPARE(heightSpy.count(), changed ? 1 : 0);
    // A step stopped at a bound neither emits the signal nor writes the key back.
    QCOMPARE(QSettings().contains("rowHeight"), changed);
    if (changed) {
        QCOMPARE(heightSpy.first().first().toInt(), expected);
        QCOMPARE(QSettings().value("rowHeight").toInt(), expected);
    }
}

void TestListModel::rowHeightSurvivesNewInstance()
{
    {
        ListModel model;
        SettingsStore::shared()->plus(QStringLiteral("rowHeight"));
        SettingsStore::shared()->plus(QStringLiteral("rowHeight"));
    }
    ListModel model;
    QCOMPARE(model.rowHeight(), 32);
}

void TestListModel::subtitleFollowsRowBelowTop_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("emitted");
    QTest::addColumn<QString>("subtitle");

    // blank, categ "Men", rank, blank, categ "Women", rank
    const QByteArray twoCategories =
        R"({"dataType":"ranking","ranking":[
            {"runningCateg":true,"categName":"Men","archerList":[{}]},
            {"runningCateg":true,"categName":"Women","archerList":[{}]}]})";
    // blank, title, match, match
    const QByteArray oneMatch =
        R"({"dataType":"matches","targetList":[{"target":1,"archerList":[{},{}]}]})";

    // The index names the row at the top, and the row after it decides: index 0 looks at row 1,
    // the heading "Men". A heading sets the subtitle, a blank clears it, and rank and title rows
    // leave it as it is.
    QTest::newRow("categ below the top") << twoCategories << 0 << true << "Men";
    QTest::newRow("rank below the top") << twoCategories << 1 << false << "before";
    QTest::newRow("blank below the top") << twoCategories << 2 << true << "";
    QTest::newRow("second categ") << twoCategories << 3 << true << "Women";
    // Index 5 is the last of six rows, so the row below it wraps round to row 0, a blank, and
    // clears the subtitle.
    QTest::newRow("the first row comes below the last") << twoCategories << 5 << true << "";
    QTest::newRow("beyond the rows") << twoCategories << 7 << false << "before";
    // Wrapping this index blindly would give (11 + 1) % 6 = 0, the blank row, and clear the
    // subtitle. The index is out of range, so it must be ignored instead.
    QTest::newRow("beyond the lookup") << twoCategories << 11 << false << "before";
    // Adding one to INT_MAX overflows an int, which is undefined in C++. The row below must not be
    // computed from such an index before its range is checked.
    QTest::newRow("largest index") << twoCategories << INT_MAX << false << "before";
    QTest::newRow("negative") << twoCategories << -5 << false << "before";
    QTest::newRow("title rows leave it alone") << oneMatch << 0 << false << "before";
}

void TestListModel::subtitleFollowsRowBelowTop()
{
    QFETCH(QByteArray, json);
    QFETCH(int, index);
    QFETCH(bool, emitted);
    QFETCH(QString, subtitle);

    ListModel model;
    model.setScrollAreaHeight(1); // every list scrolls
    model.processJsonDocument(document(
        R"({"dataType":"ranking","ranking":[{"runningCateg":true,"categName":"before",
            "archerList":[{}]}]})"));
    // Row 1 of this document is the heading "before". It gives the subtitle a known value, so that
    // a case expecting no change can be told from one that clears it.
    model.setCurrentRowIndex(0);
    QCOMPARE(model.subtitle(), QStringLiteral("before"));

    // A document for a scrolling list never touches the subtitle.
    model.processJsonDocument(QJsonDocument::fromJson(json));
    QCOMPARE(model.subtitle(), QStringLiteral("before"));

    QSignalSpy spy(&model, &ListModel::subtitleChanged);
    model.setCurrentRowIndex(index);
    QCOMPARE(model.subtitle(), subtitle);
    QCOMPARE(spy.count(), emitted ? 1 : 0);
    if (emitted)
        QCOMPARE(spy.first().first().toString(), subtitle);
}

void TestListModel::standingListHasNoSubtitle_data()
{
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("ranking") << QByteArray(R"({"dataType":"ranking","ranking":[
            {"runningCateg":true,"categName":"Men","archerList":[{}]}]})");
    QTest::newRow("target list") << QByteArray(R"({"dataType":"position","archerList":[{}, {}]})");
    QTest::newRow("matches") << QByteArray(
        R"({"dataType":"matches","targetList":[{"target":1,"archerList":[{},{}]}]})");
}

void TestListModel::standingListHasNoSubtitle()
{
    QFETCH(QByteArray, json);

    // A short list stands still at its top: the band under the header must
    // not go on naming the category of an earlier document over its rows.
    ListModel model;
    // One pixel makes the list scroll, which is needed for the subtitle to be filled before the
    // test can see it cleared.
    model.setScrollAreaHeight(1);
    model.processJsonDocument(document(
        R"({"dataType":"ranking","ranking":[{"runningCateg":true,"categName":"before",
            "archerList":[{}]}]})"));
    model.setCurrentRowIndex(0);
    QCOMPARE(model.subtitle(), QStringLiteral("before"));
    QSignalSpy spy(&model, &ListModel::subtitleChanged);
    // Three rows need 90 pixels and fit in 1000, so the list stops scrolling. That alone clears
    // the subtitle and emits one signal, before any new document arrives.
    model.setScrollAreaHeight(1000);
    QVERIFY(!model.scroll());
    QCOMPARE(model.subtitle(), QString());
    QCOMPARE(spy.count(), 1);
    model.processJsonDocument(QJsonDocument::fromJson(json));
    QVERIFY(!model.scroll());
    QCOMPARE(model.subtitle(), QString());
    // Still one signal: a standing document that finds the subtitle already empty does not
    // announce it again.
    QCOMPARE(spy.count(), 1);
}

// Runs the tests under a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TestListModel)
#include "tst_listmodel.moc"
