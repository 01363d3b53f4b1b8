/*
 * Checks which texts LongestTexts keeps for a set of rows and which roles it reports as used. The
 * table-driven test runs each query on the same rows from someRows(), built through ranked() and
 * the DisplayRow factories, and compares both texts() and used(). The last test builds its own
 * larger list to reach the limit kKept. Each LongestTexts is made from complete rows and only
 * queried afterwards.
 */
#include "model/longesttexts.h"

#include <QtTest>

// The longest texts of a document's columns, found once with its rows: by
// type and role, as the rows show them, distinct, longest first.
class TestLongestTexts : public QObject
{
    Q_OBJECT

private slots:
    void keepsTheLongestShownTexts_data();
    void keepsTheLongestShownTexts();
    void keepsTheLongestOfMany();
};

namespace {

DisplayRow ranked(const QString &name, int score)
{
    return DisplayRow::rank("1", name, "Club", -1, score, -1, 0, 0, "1A", true);
}

// "Li" comes twice with scores 98 and 5, so one list of rows tests both that a name is kept once
// and that its two scores stay apart.
DisplayRows someRows()
{
    return {DisplayRow::blank(),
            DisplayRow::categ("Une catégorie au long nom"),
            ranked("Li", 98),
            ranked("Camille Tessandier", 1174),
            ranked("Li", 5),
            DisplayRow::team("12", "Equipe", -1),
            DisplayRow::match(3, "Jo", {27, -1, 30, -1, -1}, {false, false, false, false, false}, 6,
                              MatchOutcome::Won)};
}

} // namespace

void TestLongestTexts::keepsTheLongestShownTexts_data()
{
    QTest::addColumn<int>("rowType");
    QTest::addColumn<QVector<int>>("roles");
    QTest::addColumn<QStringList>("texts");
    // The roles of the query that have a value in some row of the type, in the order the query
    // gives them.
    QTest::addColumn<QVector<int>>("used");

    QTest::newRow("names of one type, each once")
        << int(RowType::Rank) << QVector<int>{Roles::Name}
        << QStringList{"Camille Tessandier", "Li"} << QVector<int>{Roles::Name};
    QTest::newRow("numbers as shown")
        << int(RowType::Rank) << QVector<int>{Roles::Score} << QStringList{"1174", "98", "5"}
        << QVector<int>{Roles::Score};
    QTest::newRow("below 0 is no value")
        << int(RowType::Rank) << QVector<int>{Roles::Volley, Roles::Score}
        << QStringList{"1174", "98", "5"} << QVector<int>{Roles::Score};
    // The match row's volleys are 27, -1, 30 and -1, so only the first and third role count as
    // used.
    QTest::newRow("several roles in one column")
        << int(RowType::Match)
        << QVector<int>{Roles::MatchVolley1, Roles::MatchVolley2, Roles::MatchVolley3,
                        Roles::MatchVolley4}
        << QStringList{"27", "30"} << QVector<int>{Roles::MatchVolley1, Roles::MatchVolley3};
    QTest::newRow("a score the team has not")
        << int(RowType::Team) << QVector<int>{Roles::Score} << QStringList() << QVector<int>();
    // A row type of -1 asks for rows of every type. "Li" and "Jo" are equally long, so either may
    // come first.
    QTest::newRow("every type") << -1 << QVector<int>{Roles::Name}
                                << QStringList{"Une catégorie au long nom", "Camille Tessandier",
                                               "Equipe", "Li", "Jo"}
                                << QVector<int>{Roles::Name};
    QTest::newRow("roles no row holds")
        << int(RowType::Rank) << QVector<int>{Roles::Trispot, 0, Roles::Last + 10} << QStringList()
        << QVector<int>();
}

void TestLongestTexts::keepsTheLongestShownTexts()
{
    QFETCH(int, rowType);
    QFETCH(QVector<int>, roles);
    QFETCH(QStringList, texts);
    QFETCH(QVector<int>, used);

    // The rows are a temporary, gone after this statement: the queries below rest on what the
    // constructor kept.
    const LongestTexts longest(someRows());
    QStringList found = longest.texts(rowType, roles);
    // Texts of one length come in no particular order.
    QCOMPARE(found.size(), texts.size());
    // Lengths are compared before the sorting below, which would lose the order under test.
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(found.at(i).size(), texts.at(i).size());
    found.sort();
    texts.sort();
    QCOMPARE(found, texts);
    QVector<int> inUse;
    for (int role : roles) {
        if (longest.used(rowType, role))
            inUse << role;
    }
    QCOMPARE(inUse, used);
}

void TestLongestTexts::keepsTheLongestOfMany()
{
    // Names of 1 to 40 characters, longest last, each many times.
    DisplayRows rows;
    // The copies use the letters a, b and c, so the three names of one length are distinct and
    // none is dropped as a duplicate.
    for (int copy = 0; copy < 3; ++copy) {
        for (int length = 1; length <= 40; ++length)
            rows << ranked(QString(length, QChar('a' + copy)), length);
    }
    const QStringList names = LongestTexts(rows).texts(RowType::Rank, {Roles::Name});
    // Lengths 40 to 36 fill 15 places, so a last name of 35 characters needs a kKept of 16 to 18.
    QCOMPARE(names.size(), LongestTexts::kKept);
    QCOMPARE(names.first().size(), 40);
    // The three longest lengths, three names each, and so on down.
    QCOMPARE(names.last().size(), 35);
}

QTEST_GUILESS_MAIN(TestLongestTexts)
#include "tst_longesttexts.moc"
