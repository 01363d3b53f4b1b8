/*
 * Checks which parts of a results document ContentFilter keeps for a set of chosen categories,
 * which categories it finds in a document, and how it tidies the choice it is given. Three small
 * JSON documents, one for each document type, run through the tables; typeOf reads the type the
 * filter needs from the document itself, and entriesOf flattens the filtered result into a list of
 * names that can be compared in one step.
 */
#include "model/contentfilter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Two individual categories, one not running, and two team categories; "Mixte"
// names both an individual and a team category.
const QByteArray kRanking =
    R"({"dataType":"ranking","ranking":[
        {"runningCateg":true,"categName":"Femmes","archerList":[{"rank":"1"}]},
        {"runningCateg":true,"categName":"Mixte","archerList":[{"rank":"2"}]},
        {"runningCateg":false,"categName":"Jeunes","archerList":[{"rank":"3"}]}],
       "team":{"Clubs":[{"rank":1,"name":"C","score":9}],"Mixte":[{"rank":1,"name":"M","score":8}]}})";

// CHF comes twice, to show that listing drops repeats, and Dan has no category, to show what a
// missing one does.
const QByteArray kPositions = R"({"dataType":"position","archerList":[
    {"name":"Ann","categ":"CHF"},{"name":"Bob","categ":"SHH"},{"name":"Cal","categ":"CHF"},
    {"name":"Dan"},{"name":"Eve","categ":"SHF"}]})";

const QByteArray kMatches = R"({"dataType":"matches","targetList":[
    {"target":1,"categ":"CHF"},{"target":2,"categ":"SHH"},{"target":3,"categ":"CHF"}]})";

QJsonObject parsed(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

DocumentType::Type typeOf(const QJsonObject &root)
{
    // The type is unwrapped without a check, so the document must carry a dataType that
    // fromWireName knows.
    return DocumentType::fromWireName(root.value("dataType").toString()).value();
}

// What a filtered document still holds: ranking categories by name, team
// categories as "team:" and their name, archers by name, targets by number.
QStringList entriesOf(const QJsonObject &root)
{
    // A key the document lacks reads as an empty array or object, so one function serves all three
    // document types.
    QStringList entries;
    for (const QJsonValue &category : root.value("ranking").toArray())
        entries << category.toObject().value("categName").toString();
    // QJsonObject gives its keys sorted, so team entries come in alphabetical order whatever their
    // order in the JSON.
    for (const QString &name : root.value("team").toObject().keys())
        entries << "team:" + name;
    for (const QJsonValue &archer : root.value("archerList").toArray())
        entries << archer.toObject().value("name").toString();
    for (const QJsonValue &target : root.value("targetList").toArray())
        entries << QString::number(target.toObject().value("target").toInt());
    return entries;
}

} // namespace

class TestContentFilter : public QObject
{
    Q_OBJECT

private slots:
    void keepsOnlyChosenCategories_data();
    void keepsOnlyChosenCategories();
    void listsTheCategoriesOfADocument_data();
    void listsTheCategoriesOfADocument();
    void choiceIsCleaned();
};

void TestContentFilter::keepsOnlyChosenCategories_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<bool>("removedAny");

    const QStringList everyRanking{"Femmes", "Mixte", "Jeunes", "team:Clubs", "team:Mixte"};
    // An empty choice means no filtering, not an empty display: everything stays and nothing
    // counts as removed.
    QTest::newRow("ranking, none chosen") << kRanking << QStringList() << everyRanking << false;
    QTest::newRow("ranking, one") << kRanking << QStringList{"Femmes"} << QStringList{"Femmes"}
                                  << true;
    // The result follows the document's order, not that of the choice.
    QTest::newRow("ranking, several in any order") << kRanking << QStringList{"Clubs", "Femmes"}
                                                   << QStringList{"Femmes", "team:Clubs"} << true;
    QTest::newRow("ranking, a team category by its own name")
        << kRanking << QStringList{"Clubs"} << QStringList{"team:Clubs"} << true;
    QTest::newRow("ranking, a name both individual and team")
        << kRanking << QStringList{"Mixte"} << QStringList{"Mixte", "team:Mixte"} << true;
    QTest::newRow("ranking, the shown team heading is not a name")
        << kRanking << QStringList{"- Clubs"} << QStringList() << true;
    QTest::newRow("ranking, names are compared exactly")
        << kRanking << QStringList{"femmes", "Femmes "} << QStringList() << true;
    // The filter goes by the name alone and does not look at runningCateg.
    QTest::newRow("ranking, a category that is not running is still chosen by name")
        << kRanking << QStringList{"Jeunes"} << QStringList{"Jeunes"} << true;
    // A choice is set, yet removedAny is false, because the document held nothing to take out.
    QTest::newRow("empty ranking stays empty")
        << QByteArray(R"({"dataType":"ranking","ranking":[]})") << QStringList{"Femmes"}
        << QStringList() << false;

    QTest::newRow("positions, none chosen")
        << kPositions << QStringList() << QStringList{"Ann", "Bob", "Cal", "Dan", "Eve"} << false;
    QTest::newRow("positions, one")
        << kPositions << QStringList{"CHF"} << QStringList{"Ann", "Cal"} << true;
    QTest::newRow("positions, several")
        << kPositions << QStringList{"SHF", "CHF"} << QStringList{"Ann", "Cal", "Eve"} << true;
    // Dan's missing category does not match "?", nor does it let him pass as uncategorised; he is
    // shown only when nothing is chosen.
    QTest::newRow("positions, an archer without a category is in none")
        << kPositions << QStringList{"?"} << QStringList() << true;

    QTest::newRow("matches, none chosen")
        << kMatches << QStringList() << QStringList{"1", "2", "3"} << false;
    QTest::newRow("matches, one") << kMatches << QStringList{"CHF"} << QStringList{"1", "3"}
                                  << true;
    // The flag tells whether something was taken out, not whether a choice is set. The unused SHF
    // makes no difference.
    QTest::newRow("matches, every one of them")
        << kMatches << QStringList{"SHH", "CHF", "SHF"} << QStringList{"1", "2", "3"} << false;
    QTest::newRow("matches, a name that matches nothing")
        << kMatches << QStringList{"SHF"} << QStringList() << true;
}

void TestContentFilter::keepsOnlyChosenCategories()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, kept);
    QFETCH(bool, removedAny);

    ContentFilter filter;
    filter.setCategories(chosen);
    const QJsonObject root = parsed(json);
    // Starting from the opposite of the expected value makes the test fail if the call leaves the
    // flag unset.
    bool removed = !removedAny;
    const QJsonObject result = filter.keepChosenCategories(root, typeOf(root), removed);
    QCOMPARE(entriesOf(result), kept);
    QCOMPARE(removed, removedAny);
}

void TestContentFilter::listsTheCategoriesOfADocument_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("categories");

    // Mixte is listed once although it names both an individual and a team category, and Jeunes is
    // listed although it is not running.
    QTest::newRow("ranking: every named category, then the teams")
        << kRanking << QStringList{"Femmes", "Mixte", "Jeunes", "Clubs"};
    QTest::newRow("positions: each once, in order")
        << kPositions << QStringList{"CHF", "SHH", "SHF"};
    QTest::newRow("matches") << kMatches << QStringList{"CHF", "SHH"};
    QTest::newRow("no category") << QByteArray(R"({"dataType":"matches","targetList":[]})")
                                 << QStringList();
}

void TestContentFilter::listsTheCategoriesOfADocument()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, categories);

    const QJsonObject root = parsed(json);
    QCOMPARE(ContentFilter::categoriesOf(root, typeOf(root)), categories);
}

void TestContentFilter::choiceIsCleaned()
{
    ContentFilter filter;
    // setCategories returns whether the tidied choice differs from the one held. The empty name
    // and the second CHF go, so the next call brings the same list and returns false.
    QVERIFY(filter.setCategories({"CHF", "", "SHH", "CHF"}));
    // The inner parentheses keep the comma in the braces from splitting the macro's arguments.
    QCOMPARE(filter.categories(), (QStringList{"CHF", "SHH"}));
    QVERIFY(!filter.setCategories({"CHF", "SHH"}));
    // "Ranking" is dropped because type names are matched with their case; the repeat goes too,
    // and the order of first appearance stays.
    QVERIFY(filter.setTypes({"matches", "Ranking", "matches", "position"}));
    QCOMPARE(filter.types(), (QStringList{"matches", "position"}));
    QVERIFY(filter.showsType(DocumentType::Position));
    QVERIFY(!filter.showsType(DocumentType::Ranking));
    QVERIFY(filter.showsCategory("SHH"));
    QVERIFY(!filter.showsCategory("SHF"));

    QStringList many;
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral("C%1").arg(i);
    filter.setCategories(many);
    // At most 256 categories are held: of C0 to C299 the first ones, up to C255, remain.
    QCOMPARE(filter.categories(), many.mid(0, 256));
}

QTEST_GUILESS_MAIN(TestContentFilter)
#include "tst_contentfilter.moc"
