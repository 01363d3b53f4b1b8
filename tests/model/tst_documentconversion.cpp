/*
 * Feeds JSON documents to a ListModel and checks the rows, titles, signals, log lines and stored
 * choices that come out. Table-driven tests pair a JSON text, often wrapped by small builder
 * functions, with expected rows made by one function per row type. compareRows then walks the
 * model role by role, so a stray value fails as surely as a missing one. Later tests send several
 * documents to one model and check what survives an unusable or filtered document or a changed
 * choice. Spies and log captures start after the preparing steps, because their counts must cover
 * the step under test alone.
 */
#include "isolatedsettings.h"
#include "logcapture.h"
#include "modelfixture.h"
#include "signallog.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ModelFixture;

namespace {

// An expected row: its type and the roles it holds; every other role must
// read as invalid.
using Row = QVariantMap;
using Rows = QVariantList;

// Holds nothing but its type, so compareRows demands that the other roles of a blank row read as
// invalid. One such row opens each block: a category, a target or the list of positions.
Row blank()
{
    return Row{{"rowType", int(RowType::Blank)}};
}
Row cut()
{
    return Row{{"rowType", int(RowType::Cut)}};
}
Row categ(const QString &name)
{
    return Row{{"rowType", int(RowType::Categ)}, {"name", name}};
}
Row title(const QString &name)
{
    return Row{{"rowType", int(RowType::Title)}, {"name", name}};
}

// The default arguments are what the model shows for fields an entry lacks or gives in a wrong
// type: "?" for texts, -1 for scores, 0 for shift and trend, true for currentRound. So rank("?")
// is the whole row expected for the entry {}.
Row rank(const QString &rank, const QString &name = "?", int volley = -1, int score = -1,
         int overall = -1, int shift = 0, int trend = 0, bool current = true,
         const QString &club = "?", const QString &position = "?")
{
    return Row{{"rowType", int(RowType::Rank)},
               {"rank", rank},
               {"name", name},
               {"club", club},
               {"position", position},
               {"volley", volley},
               {"score", score},
               {"overallScore", overall},
               {"shift", shift},
               {"trend", trend},
               {"currentRound", current}};
}

// Has no club, position or trend, so these must be absent from a team row and not merely hold a
// default. The rank is text here even when the document sends a number.
Row team(const QString &rank, const QString &name, int score)
{
    return Row{{"rowType", int(RowType::Team)}, {"rank", rank}, {"name", name}, {"score", score}};
}

// The category comes before the position here, as in the order of the roles below, while the JSON
// texts put position first. Both are strings, so the compiler accepts swapped arguments.
Row position(const QString &name, const QString &club, const QString &categ,
             const QString &position, bool trispot)
{
    return Row{{"rowType", int(RowType::Position)},
               {"name", name},
               {"club", club},
               {"categ", categ},
               {"position", position},
               {"trispot", trispot}};
}

using namespace MatchOutcome;

// Takes the rank as a whole number, unlike rank() and team(). Volleys and markers may be shorter
// than five; pass markers as bool, since the type is compared too.
Row match(int rank, const QString &name, QVariantList volleys, QVariantList markers, int score,
          Outcome winner)
{
    Row row{{"rowType", int(RowType::Match)},
            {"rank", rank},
            {"name", name},
            {"score", score},
            {"winner", int(winner)}};
    // A match row carries five volley and five marker roles even when fewer values exist. With
    // markers {true}, matchMarker1 is the bool true and matchMarker2 to matchMarker5 are the int
    // -1, which keeps "no marker yet" apart from false.
    for (int k = 0; k < 5; ++k) {
        // Role names count from 1 and the list from 0; value() returns the -1 for an index past
        // the end.
        row.insert(QStringLiteral("matchVolley%1").arg(k + 1), volleys.value(k, -1));
        row.insert(QStringLiteral("matchMarker%1").arg(k + 1), markers.value(k, -1));
    }
    return row;
}

// Compares every row and every role, value types included: a rank is text in
// rank and team rows and a whole number in match rows.
void compareRows(const ListModel &model, const Rows &expected)
{
    const QHash<int, QByteArray> names = model.roleNames();
    const int count = model.rowCount();
    // Comes before the loop because expected.at() needs a row in range. A failed check returns
    // from this helper alone: the calling test is marked as failed but runs on with its next
    // statement.
    QCOMPARE(count, expected.size());
    for (int row = 0; row < count; ++row) {
        const Row want = expected.at(row).toMap();
        for (int role = Roles::First; role <= Roles::Last; ++role) {
            const QString name = QString::fromLatin1(names.value(role));
            const QVariant actual = value(model, row, role);
            // A role the expected row does not name gives an invalid QVariant here, which is how
            // compareRows asks for the role to be absent.
            const QVariant wanted = want.value(name);
            // The row number is filled in first, then the three texts in a single arg() call.
            // Chained calls would replace place markers inside the texts themselves, and one test
            // category is literally "%1 %0".
            const QByteArray where = QStringLiteral("row %1, role %2: got %3, want %4")
                                         .arg(row)
                                         .arg(name, actual.toString(), wanted.toString())
                                         .toUtf8();
            QVERIFY2(actual.isValid() == wanted.isValid(), where.constData());
            if (wanted.isValid()) {
                // Comparing the types first matters because QVariant may find values of different
                // numeric types equal, such as the bool false and the int 0. Without this line a
                // marker of the wrong type could pass.
                QVERIFY2(actual.userType() == wanted.userType(), where.constData());
                QVERIFY2(actual == wanted, where.constData());
            }
        }
    }
}

// Both arguments are pasted in as raw JSON, so a test can pass a well-formed value of the wrong
// kind, such as an array where the team object belongs. Without a second argument the team object
// is empty.
QByteArray rankingOf(const QByteArray &categories, const QByteArray &team = "{}")
{
    return R"({"dataType":"ranking","ranking":)" + categories + R"(,"team":)" + team + "}";
}

// The cut is given as text, which lets the same builder carry 3, -2 or 2.5. The ten entries hold
// just a rank, "1" to "10", and the category has no name.
QByteArray tenArchersWithCut(const QByteArray &cut)
{
    QByteArray archers;
    for (int i = 1; i <= 10; ++i)
        archers +=
            (i > 1 ? "," : "") + QByteArray(R"({"rank":")") + QByteArray::number(i) + R"("})";
    return rankingOf(R"([{"runningCateg":true,"cut":)" + cut + R"(,"archerList":[)" + archers +
                     "]}]");
}

// The heading is empty because tenArchersWithCut sends no category name. A cutAfter of 0 matches
// no archer, so it stands for "no cut row"; 10 puts the cut after the last archer.
Rows tenRanksWithCutAfter(int cutAfter)
{
    Rows rows{blank(), categ("")};
    for (int i = 1; i <= 10; ++i) {
        rows << rank(QString::number(i));
        if (i == cutAfter)
            rows << cut();
    }
    return rows;
}

// The argument is the inside of the list: nothing for an empty list, one object, or several
// separated by commas.
QByteArray matchOf(const QByteArray &target)
{
    return R"({"dataType":"matches","targetList":[)" + target + "]}";
}

} // namespace

// Qt Test runs the private slots; a slot whose name ends in _data fills the table for the slot of
// the same name without that ending, which then runs once per table row. A new test must be
// declared here to be run.
class TestDocumentConversion : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, and again for each row of its table.
    void init();

    void convertsDocuments_data();
    void convertsDocuments();
    void titleOfRecognisedDocuments_data();
    void titleOfRecognisedDocuments();
    void unusableDocumentsChangeNothing_data();
    void unusableDocumentsChangeNothing();
    void sameDocumentTwiceSignalsTitleTwice();
    void emptyRankingStillDecidesScrolling();
    void testDataDocumentsConvert_data();
    void testDataDocumentsConvert();
    void listsTheCategoriesOfTheDocument_data();
    void listsTheCategoriesOfTheDocument();
    void documentOfATypeNotShownLeavesThePicture_data();
    void documentOfATypeNotShownLeavesThePicture();
    void newChoiceAppliesToTheDocumentOnScreen();
    void choiceIsStoredCleanedAndReadBack();

private:
    // Lives through the whole test function, so it is still there while the models of that test
    // read and store their choices.
    std::unique_ptr<IsolatedSettings> m_settings;
};

void TestDocumentConversion::init()
{
    // A fresh object for each run keeps a choice stored by one test from reaching the next. The
    // new one is built before the assignment destroys the previous one.
    m_settings = std::make_unique<IsolatedSettings>();
}

void TestDocumentConversion::convertsDocuments_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Rows>("rows");

    // Individual rankings.
    for (const char *running :
         {"", R"("runningCateg":false,)", R"("runningCateg":1,)", R"("runningCateg":"true",)"}) {
        // Just the JSON value true makes a category run: a missing key, false, 1 and the text
        // "true" give no rows, although the category holds an archer.
        QTest::addRow("category not running: %s", running)
            << rankingOf(QByteArray(R"([{)") + running + R"("archerList":[{}]}])") << Rows();
    }
    // A running category with a missing, empty or wrongly typed archer list leaves no trace:
    // neither its blank row nor its heading appears, even when it has a name.
    QTest::newRow("running category without archers")
        << rankingOf(R"([{"runningCateg":true,"categName":"A"},
                         {"runningCateg":true,"archerList":[]},
                         {"runningCateg":true,"archerList":{}}])")
        << Rows();
    QTest::newRow("category that is not an object") << rankingOf(R"([3,"x",null,[]])") << Rows();
    // The cut row follows the archer at that place in the list, so 3 puts it between the third and
    // the fourth.
    QTest::newRow("cut 3") << tenArchersWithCut("3") << tenRanksWithCutAfter(3);
    QTest::newRow("cut 10") << tenArchersWithCut("10") << tenRanksWithCutAfter(10);
    // A cut beyond the ten archers gives no cut row at all; it is not moved back to the end of the
    // list.
    QTest::newRow("cut 11") << tenArchersWithCut("11") << tenRanksWithCutAfter(0);
    QTest::newRow("cut 0") << tenArchersWithCut("0") << tenRanksWithCutAfter(0);
    QTest::newRow("cut -2") << tenArchersWithCut("-2") << tenRanksWithCutAfter(0);
    // A fraction is not rounded to a place: 2.5 counts as no cut, not as 2.
    QTest::newRow("cut 2.5") << tenArchersWithCut("2.5") << tenRanksWithCutAfter(0);
    // Shows where each role comes from: rank and currentRun sit in the entry, the rest in its
    // "archer" object, with score0 read as score and total as overallScore. The fields id and
    // score1 reach no role. The cut of 1 closes a list of one archer.
    QTest::newRow("full archer")
        << rankingOf(R"([{"runningCateg":true,"categName":"Arc nu","cut":1,"archerList":[
               {"rank":"1","currentRun":false,"archer":{"name":"Léa","club":"Vernay",
                "position":"12B","volleyScore":29,"score0":310,"total":601,"shift":-2,
                "trend":2,"id":7,"score1":281}}]}])")
        << Rows{blank(), categ("Arc nu"),
                rank("1", "Léa", 29, 310, 601, -2, 2, false, "Vernay", "12B"), cut()};
    // Without the "archer" object the entry's own fields still count: the rank "--" and the false
    // for currentRun are kept while the rest falls back to defaults.
    QTest::newRow("entry without archer")
        << rankingOf(R"([{"runningCateg":true,"archerList":[{"rank":"--","currentRun":false}]}])")
        << Rows{blank(), categ(""), rank("--", "?", -1, -1, -1, 0, 0, false)};
    // An archer entry of the wrong kind still takes up a row, whereas a category of the wrong kind
    // is skipped.
    QTest::newRow("entry that is not an object")
        << rankingOf(R"([{"runningCateg":true,"archerList":[7]}])")
        << Rows{blank(), categ(""), rank("?")};
    // No value is converted from another type: the text "300" is not a score and the number 3 is
    // not a rank in an individual ranking, although a team rank may be a number. A shift of 1.5
    // falls back to 0, since that field wants a whole number.
    QTest::newRow("wrong types read as defaults")
        << rankingOf(R"([{"runningCateg":true,"categName":5,"archerList":[
               {"rank":3,"currentRun":"no","archer":{"name":null,"club":[],"position":12,
                "volleyScore":"28","score0":"300","total":"601","shift":1.5,"trend":true}}]}])")
        << Rows{blank(), categ(""), rank("?")};
    // Unlike the other numbers, volleyScore accepts fractions: 28.9 gives 28 and -3.7 gives -3.
    // The range counts after truncation, so 2147483647.9 still gives the largest int, while 1e10
    // falls back to -1. The smallest int is written as -2147483647 - 1 because 2147483648 does not
    // fit an int literal.
    QTest::newRow("volley scores truncate toward zero")
        << rankingOf(R"([{"runningCateg":true,"archerList":[
               {"archer":{"volleyScore":28.9}},{"archer":{"volleyScore":-0.5}},
               {"archer":{"volleyScore":-3.7}},{"archer":{"volleyScore":1e10}},
               {"archer":{"volleyScore":-1e300}},{"archer":{"volleyScore":2147483647.9}},
               {"archer":{"volleyScore":-2147483648.5}}]}])")
        << Rows{blank(),
                categ(""),
                rank("?", "?", 28),
                rank("?", "?", 0),
                rank("?", "?", -3),
                rank("?", "?", -1),
                rank("?", "?", -1),
                rank("?", "?", 2147483647),
                rank("?", "?", -2147483647 - 1)};
    // Tests both sides of each limit: score0 is one too large and total one too small, so both
    // read as -1, while shift and trend sit exactly on the limits and are kept.
    QTest::newRow("whole numbers outside 32 bits read as defaults")
        << rankingOf(R"([{"runningCateg":true,"archerList":[
               {"archer":{"score0":2147483648,"total":-2147483649,"shift":2147483647,
                          "trend":-2147483648}}]}])")
        << Rows{blank(), categ(""), rank("?", "?", -1, -1, -1, 2147483647, -2147483647 - 1)};
    // Categories keep the order of the document, B before A, and the one between them that is not
    // running leaves no gap.
    QTest::newRow("two running categories in document order")
        << rankingOf(R"([{"runningCateg":true,"categName":"B","archerList":[{"rank":"1"}]},
                         {"runningCateg":false,"categName":"X","archerList":[{"rank":"1"}]},
                         {"runningCateg":true,"categName":"A","archerList":[{"rank":"2"}]}])")
        << Rows{blank(), categ("B"), rank("1"), blank(), categ("A"), rank("2")};

    // Texts the screen shows are cut: a name of megabytes would freeze the scene.
    const QString longName(5000, QChar(0xE9));
    // The last character needs four bytes in UTF-8 and two UTF-16 units, so the text is 1001 units
    // long and a plain cut at 1000 would split that pair. The expected text is therefore the 999
    // letters before it.
    const QString straddling =
        QString(999, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x8E\xAF");
    // The "- " in front of a team category counts toward the limit, so 998 characters of the name
    // remain: 2 + 998 = 1000.
    QTest::newRow("long texts are cut to 1000 characters")
        << rankingOf(R"([{"runningCateg":true,"categName":")" + longName.toUtf8() +
                         R"(","archerList":[{"rank":")" + straddling.toUtf8() +
                         R"(","archer":{"name":")" + longName.toUtf8() + R"("}}]}])",
                     R"({")" + longName.toUtf8() + R"(":[{"name":"T"}]})")
        << Rows{blank(),
                categ(longName.left(1000)),
                rank(straddling.left(999), longName.left(1000)),
                blank(),
                categ(QStringLiteral("- ") + longName.left(998)),
                team("?", "T", -1)};

    // Team rankings, after the individual ones.
    QTest::newRow("team categories by UTF-16 order")
        << rankingOf(R"([{"runningCateg":true,"categName":"Ind","archerList":[{}]}])",
                     R"({"Women":[{"rank":1,"name":"W","score":10}],"Élite":[{"rank":1}],
                         "alpha":[{"name":"a"}],"Men":[{"rank":2,"name":"M","score":5}],
                         "Zeta":[{"rank":1,"name":"Z","score":1}]})")
        << Rows{blank(), categ("Ind"),     rank("?"),
                blank(), categ("- Men"),   team("2", "M", 5),
                blank(), categ("- Women"), team("1", "W", 10),
                blank(), categ("- Zeta"),  team("1", "Z", 1),
                blank(), categ("- alpha"), team("?", "a", -1),
                blank(), categ("- Élite"), team("1", "?", -1)};
    // An empty list, a number, an object and null in place of the team list all give nothing, not
    // even the heading.
    QTest::newRow("team categories without teams")
        << rankingOf("[]", R"({"A":[],"B":3,"C":{"x":1},"D":null})") << Rows();
    // A team rank may be text or a whole number, so "1" and 1 both show as "1"; 2.5 and [2] become
    // "?". The score must be whole, hence -1 for 287.5. The entry "x" is no object but still gives
    // a row of defaults.
    QTest::newRow("team wrong types and ties")
        << rankingOf("[]", R"({"T":[{"rank":"1","name":"A","score":287.5},{"rank":1,"name":"B"},
                                    "x",{"rank":2.5},{"rank":[2]}]})")
        << Rows{blank(),
                categ("- T"),
                team("1", "A", -1),
                team("1", "B", -1),
                team("?", "?", -1),
                team("?", "?", -1),
                team("?", "?", -1)};
    // A tied team's rank is shown as the server writes it.
    QTest::newRow("team ranks as sent")
        << rankingOf("[]", R"({"T":[{"rank":"2ex","name":"A"},{"rank":-3,"name":"B"},
                                    {"rank":"","name":"C"}]})")
        << Rows{blank(), categ("- T"), team("2ex", "A", -1), team("-3", "B", -1),
                team("", "C", -1)};
    // The teams are looked up by category name in an object; an array around that object gives no
    // rows.
    QTest::newRow("team that is not an object")
        << rankingOf("[]", R"([{"T":[{"rank":1}]}])") << Rows();

    // Target positions.
    QTest::newRow("positions") << QByteArray(R"({"dataType":"position","archerList":[
               {"name":"Ann","club":"C","position":"3A","categ":"CHF","trispot":true},
               {},{"trispot":1},{"trispot":"true"},5]})")
                               << Rows{blank(),
                                       position("Ann", "C", "CHF", "3A", true),
                                       position("?", "?", "?", "?", false),
                                       position("?", "?", "?", "?", false),
                                       position("?", "?", "?", "?", false),
                                       position("?", "?", "?", "?", false)};
    // With no usable list even the leading blank row is left out, so the model stays empty.
    QTest::newRow("positions without list")
        << QByteArray(R"({"dataType":"position","archerList":{}})") << Rows();

    // Matches.
    QTest::newRow("no targets") << matchOf("") << Rows();
    // A target gets its blank row and title even when it is an empty object; the number then reads
    // as 0 and the category as empty text.
    QTest::newRow("target without number and category")
        << matchOf("{}") << Rows{blank(), title("Cible 0 - ")};
    // The category must come out untouched, which rules out building the title by chained arg()
    // calls that would go over the inserted text again.
    QTest::newRow("category with a place marker stays as sent")
        << matchOf(R"({"target":7,"categ":"%1 %0"})") << Rows{blank(), title("Cible 7 - %1 %0")};
    // A marker holds the index of the archer it belongs to: 0 gives true for the first archer and
    // false for the second, 1 the reverse. Entries such as -1 or "1" give false for both. The
    // sixth entry has no role and is dropped. The winner is an index too, so 1 makes the second
    // archer the winner.
    QTest::newRow("markers belong to the target")
        << matchOf(R"({"target":7,"categ":"C","markerList":[0,1,-1,0,"1",0.5],"winner":1,
                       "archerList":[{"name":"A","initialRank":1,"score":2,"volleyList":[9,8]},
                                     {"name":"B","initialRank":8,"score":6}]})")
        << Rows{blank(), title("Cible 7 - C"),
                match(1, "A", {9, 8}, {true, false, false, true, false}, 2, Lost),
                match(8, "B", {}, {false, true, false, false, false}, 6, Won)};
    // The winner must be the whole number 0 or 1. Otherwise both rows stay undecided, and the
    // tie-break adds no point: the first score remains 5.
    for (const char *winner : {"-1", "2", "\"0\"", "0.5"}) {
        QTest::addRow("no winner: %s", winner)
            << matchOf(QByteArray(R"({"target":1,"winner":)") + winner +
                       R"(,"tieBreak":true,"markerList":[0,0],"archerList":[{"score":5},{}]})")
            << Rows{blank(), title("Cible 1 - "), match(0, "BYE", {}, {true, true}, 5, Undecided),
                    match(0, "BYE", {}, {false, false}, 0, Undecided)};
    }
    // With markers present the tie-break winner is shown one point higher, 6 for a sent 5, and
    // gets an outcome of its own. The loser keeps 5.
    QTest::newRow("tie-break winner after two volleys")
        << matchOf(R"({"target":1,"winner":0,"tieBreak":true,"markerList":[0,1,0,1,-1],
                       "archerList":[{"score":5},{"score":5}]})")
        << Rows{blank(), title("Cible 1 - "),
                match(0, "BYE", {}, {true, false, true, false, false}, 6, WonOnTieBreak),
                match(0, "BYE", {}, {false, true, false, true, false}, 5, Lost)};
    // One more point would overflow the int, so the score stays as sent. The outcome is then the
    // plain Won, not WonOnTieBreak.
    QTest::newRow("tie-break winner at the largest score stays there")
        << matchOf(R"({"target":1,"winner":1,"tieBreak":true,"markerList":[0,1],
                       "archerList":[{"score":2147483647},{"score":2147483647}]})")
        << Rows{blank(), title("Cible 1 - "), match(0, "BYE", {}, {true, false}, 2147483647, Lost),
                match(0, "BYE", {}, {false, true}, 2147483647, Won)};
    // One marker is not enough for the tie-break point: the winner keeps 5 and is shown as a plain
    // winner. Compare the two-volley case above.
    QTest::newRow("tie-break with one marker")
        << matchOf(R"({"target":1,"winner":0,"tieBreak":true,"markerList":[0],
                       "archerList":[{"score":5},{"score":5}]})")
        << Rows{blank(), title("Cible 1 - "), match(0, "BYE", {}, {true}, 5, Won),
                match(0, "BYE", {}, {false}, 5, Lost)};
    // The tieBreak flag alone changes nothing; without a marker list the row equals that of an
    // ordinary win, with five marker roles at -1.
    QTest::newRow("tie-break without markers")
        << matchOf(R"({"target":1,"winner":1,"tieBreak":true,
                       "archerList":[{"score":5},{"score":5}]})")
        << Rows{blank(), title("Cible 1 - "), match(0, "BYE", {}, {}, 5, Lost),
                match(0, "BYE", {}, {}, 5, Won)};
    // Reading stops for good at the first unusable entry: [9,8,-1,10] gives 9 and 8, and the 10 is
    // not moved up into the third place.
    QTest::newRow("volley lists end before -1 or a non-whole number")
        << matchOf(R"({"target":2,"archerList":[
               {"volleyList":[9,8,-1,10]},{"volleyList":[9,8.5,7]}]})")
        << Rows{blank(), title("Cible 2 - "), match(0, "BYE", {9, 8}, {}, 0, Undecided),
                match(0, "BYE", {9}, {}, 0, Undecided)};
    // The value -1 ends a list but -2 does not, so a check for "negative" would break this. In the
    // second list the text "9" ends the reading, which leaves -2 alone.
    QTest::newRow("first five volleys, -2 kept")
        << matchOf(R"({"target":2,"archerList":[
               {"volleyList":[1,2,3,4,5,6,7]},{"volleyList":[-2,"9",10]}]})")
        << Rows{blank(), title("Cible 2 - "), match(0, "BYE", {1, 2, 3, 4, 5}, {}, 0, Undecided),
                match(0, "BYE", {-2}, {}, 0, Undecided)};
    // Volleys and markers are filled independently: the third volley has a score of 9 while its
    // marker role still reads -1.
    QTest::newRow("two markers, three volleys")
        << matchOf(R"({"target":3,"markerList":[1,0],"archerList":[
               {"volleyList":[9,9,9]},{"volleyList":[8,8,8]}]})")
        << Rows{blank(), title("Cible 3 - "),
                match(0, "BYE", {9, 9, 9}, {false, true}, 0, Undecided),
                match(0, "BYE", {8, 8, 8}, {true, false}, 0, Undecided)};
    // Match rows need a pair of archers. With three, as with one in the second target, the title
    // row stands alone.
    QTest::newRow("three archers show the title alone")
        << matchOf(R"({"target":4,"categ":"X","archerList":[{},{},{}]},
                      {"target":5,"archerList":[{}]})")
        << Rows{blank(), title("Cible 4 - X"), blank(), title("Cible 5 - ")};
    // Entries are counted before their kind matters: two unusable ones still make a pair and give
    // two rows of defaults, with "BYE" as the name.
    QTest::newRow("archers that are not objects")
        << matchOf(R"({"target":6,"archerList":[1,"a"]})")
        << Rows{blank(), title("Cible 6 - "), match(0, "BYE", {}, {}, 0, Undecided),
                match(0, "BYE", {}, {}, 0, Undecided)};
}

void TestDocumentConversion::convertsDocuments()
{
    QFETCH(QByteArray, json);
    QFETCH(Rows, rows);

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Many rows expect an empty model, and a typing mistake in their JSON would give just that.
    // Checking the parser first keeps such a mistake from passing as success.
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    ListModel model;
    model.processJsonDocument(document);
    compareRows(model, rows);
}

void TestDocumentConversion::titleOfRecognisedDocuments_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("title");

    // The title of a ranking comes from volleyIndex. A missing, negative or fractional index gives
    // this fixed text.
    QTest::newRow("ranking without volleyIndex")
        << QByteArray(R"({"dataType":"ranking"})") << "Écran de réglage";
    QTest::newRow("volleyIndex -1")
        << QByteArray(R"({"dataType":"ranking","volleyIndex":-1})") << "Écran de réglage";
    QTest::newRow("volleyIndex 2.5")
        << QByteArray(R"({"dataType":"ranking","volleyIndex":2.5})") << "Écran de réglage";
    // The index counts from 0 and the title from 1.
    QTest::newRow("volleyIndex 0")
        << QByteArray(R"({"dataType":"ranking","volleyIndex":0})") << "Volée 1";
    QTest::newRow("volleyIndex 9")
        << QByteArray(R"({"dataType":"ranking","volleyIndex":9})") << "Volée 10";
    // The number shown is 2147483648, one more than an int can hold, so the addition has to be
    // done in a wider type.
    QTest::newRow("largest volleyIndex")
        << QByteArray(R"({"dataType":"ranking","volleyIndex":2147483647})") << "Volée 2147483648";
    QTest::newRow("ranking title is not read")
        << QByteArray(R"({"dataType":"ranking","volleyIndex":1,"title":"T"})") << "Volée 2";
    QTest::newRow("position without title")
        << QByteArray(R"({"dataType":"position"})") << "DEPART ?";
    QTest::newRow("position title")
        << QByteArray(R"({"dataType":"position","title":"DEPART 2"})") << "DEPART 2";
    // An empty text is still a text and is shown as sent; the "?" title is for a title that is
    // missing or not a text.
    QTest::newRow("position empty title")
        << QByteArray(R"({"dataType":"position","title":""})") << "";
    QTest::newRow("matches without title") << QByteArray(R"({"dataType":"matches"})") << "ROUND ?";
    QTest::newRow("matches title not a text")
        << QByteArray(R"({"dataType":"matches","title":3})") << "ROUND ?";
    // The limit of 1000 characters holds for the title as well as for the texts in rows.
    QTest::newRow("long title is cut")
        << QByteArray(R"({"dataType":"position","title":")") + QByteArray(3000, 'x') + "\"}"
        << QString(1000, QLatin1Char('x'));
    QTest::newRow("matches title")
        << QByteArray(R"({"dataType":"matches","title":"1/8"})") << "1/8";
}

void TestDocumentConversion::titleOfRecognisedDocuments()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, title);

    ListModel model;
    QSignalSpy spy(&model, &ListModel::titleChanged);
    model.processJsonDocument(QJsonDocument::fromJson(json));
    QCOMPARE(model.title(), title);
    // One document must give exactly one title signal, carrying the same text that title()
    // returns.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toString(), title);
}

void TestDocumentConversion::unusableDocumentsChangeNothing_data()
{
    // The column holds parsed documents and not JSON text, because one of the cases is a null
    // QJsonDocument.
    QTest::addColumn<QJsonDocument>("document");
    QTest::addColumn<QString>("log");

    QTest::newRow("empty object") << document("{}") << "Root object is empty";
    // An array as root has no root object to read, so it is reported like an empty one even though
    // it contains a valid type.
    QTest::newRow("array root") << document(R"([{"dataType":"ranking"}])")
                                << "Root object is empty";
    QTest::newRow("null document") << QJsonDocument() << "Root object is empty";
    // Types are matched with their case. The two spaces and the quotes around the type are part of
    // the compared log text.
    QTest::newRow("mis-cased type")
        << document(R"({"dataType":"Ranking"})") << "unknown document type:  \"Ranking\"";
    QTest::newRow("missing type") << document(R"({"title":"x"})") << "unknown document type:  \"\"";
    QTest::newRow("type not a text")
        << document(R"({"dataType":1})") << "unknown document type:  \"\"";
    // The raw string holds JSON escapes, which the parser turns into a quote, a backslash and a
    // control character. The log must show them escaped again, so that the message stays readable
    // on one line.
    QTest::newRow("type with quote and control")
        << document(R"({"dataType":"a\"b\\c\u0001"})")
        << "unknown document type:  \"a\\\"b\\\\c\\u0001\"";
}

void TestDocumentConversion::unusableDocumentsChangeNothing()
{
    QFETCH(QJsonDocument, document);
    QFETCH(QString, log);

    ListModel model;
    model.setScrollAreaHeight(100);
    model.processJsonDocument(positions(4)); // a blank row and four archers
    // The qualified name is needed because QFETCH has declared a local variable called document,
    // which hides the function.
    model.processJsonDocument(ModelFixture::document(R"({"dataType":"before","x":1})"));
    // Scrolling must already be on, or the later check that it is still on would prove nothing.
    // Five rows at the height of 30 logged in emptyRankingStillDecidesScrolling need 150, more
    // than the area of 100.
    QVERIFY(model.scroll());
    QSignalSpy titleSpy(&model, &ListModel::titleChanged);
    QSignalSpy resetSpy(&model, &QAbstractItemModel::modelReset);
    QSignalSpy scrollSpy(&model, &ListModel::scrollChanged);
    LogCapture capture;

    model.processJsonDocument(document);

    // Exactly one message is allowed, so an extra line about rows or scrolling would also fail.
    QCOMPARE(capture.messages(), QStringList{log});
    QCOMPARE(model.documentType(), QStringLiteral("position"));
    QCOMPARE(model.title(), QStringLiteral("DEPART ?"));
    QCOMPARE(model.rowCount(), 5);
    QVERIFY(model.scroll());
    QCOMPARE(titleSpy.count(), 0);
    QCOMPARE(resetSpy.count(), 0);
    QCOMPARE(scrollSpy.count(), 0);

    // A new choice of categories converts the document on screen, as the
    // type it came with.
    model.setShownCategories({"X"});
    // An empty choice means no filter, so the rows hidden by "X" must come back from the document
    // the model has kept.
    model.setShownCategories({});
    QCOMPARE(model.rowCount(), 5);
    // Row 0 is the blank one; the first archer is in row 1.
    QCOMPARE(value(model, 1, Roles::Name), QVariant("Archer 0"));
}

void TestDocumentConversion::sameDocumentTwiceSignalsTitleTwice()
{
    ListModel model;
    QSignalSpy spy(&model, &ListModel::titleChanged);
    model.processJsonDocument(positions(2));
    model.processJsonDocument(positions(2));
    // The title is the same both times, yet it is signalled per document and not per change.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).first().toString(), QStringLiteral("DEPART ?"));
}

void TestDocumentConversion::emptyRankingStillDecidesScrolling()
{
    ListModel model;
    model.setScrollAreaHeight(100);
    model.processJsonDocument(positions(50));
    // The ranking below can stop the scrolling only if it runs before, so this guards the real
    // check.
    QVERIFY(model.scroll());
    QSignalSpy titleSpy(&model, &ListModel::titleChanged);
    LogCapture capture;
    model.processJsonDocument(document(R"({"dataType":"ranking"})"));
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.scroll());
    QCOMPARE(titleSpy.count(), 1);
    // No rows at 30 each need a surface of 0, which fits the area of 100. The extra parentheses
    // keep the macro from taking the comma inside the braces as a separator between its arguments.
    QCOMPARE(capture.messages(),
             (QStringList{"# rows: 0  rowHeight: 30  areaHeight: 100  surface: 0",
                          "It is scrolling => stop scroll !"}));
}

void TestDocumentConversion::testDataDocumentsConvert_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("title");

    // The counts are sums over blocks of rows: a category takes two rows, blank and heading,
    // besides its entries. This one adds up to 33.
    QTest::newRow("ranking with teams and cut")
        << "ranking-teams-cut.json" << 2 + 12 + 1 + 2 + 6 + 1 + (2 + 3) + (2 + 2) << "Volée 6";
    QTest::newRow("positions") << "positions-trispot.json" << 1 + 40
                               << "DEPART 2 - Samedi après-midi";
    // A target with a pair of archers takes four rows, blank, title and two match rows; one
    // without a pair takes two. The sum is 38.
    QTest::newRow("matches") << "matches-tiebreak.json" << 8 * 4 + 4 + 2 << "1/8 de finale";
}

void TestDocumentConversion::testDataDocumentsConvert()
{
    QFETCH(QString, file);
    QFETCH(int, rows);
    QFETCH(QString, title);

    // The macro must expand to a string literal, since it is joined with "/" at compile time; the
    // file name follows at run time.
    QFile input(QStringLiteral(KOLVEN_TEST_DATA_DIR "/") + file);
    QVERIFY(input.open(QIODevice::ReadOnly));
    ListModel model;
    model.setScrollAreaHeight(100000);
    // A file that does not parse gives a null document and leaves the model without rows, so the
    // row count below catches it.
    model.processJsonDocument(QJsonDocument::fromJson(input.readAll()));
    QCOMPARE(model.rowCount(), rows);
    QCOMPARE(model.title(), title);
}

namespace {

// Appears as the text of a title row when the chosen categories match nothing in the document.
const QString kNothingChosen = QStringLiteral("Aucune catégorie sélectionnée pour cet écran");

// Two individual categories, one not running, and two team categories; "Mixte"
// names both an individual and a team category.
const QByteArray kRankingByCategory = rankingOf(
    R"([{"runningCateg":true,"categName":"Femmes","archerList":[{"rank":"1"}]},
        {"runningCateg":true,"categName":"Mixte","archerList":[{"rank":"2"}]},
        {"runningCateg":false,"categName":"Jeunes","archerList":[{"rank":"3"}]}])",
    R"({"Clubs":[{"rank":1,"name":"C","score":9}],"Mixte":[{"rank":1,"name":"M","score":8}]})");

// Dan has no category: his row reads "?", but that "?" must not be offered as a category to
// choose.
const QByteArray kPositionsByCategory = R"({"dataType":"position","archerList":[
    {"name":"Ann","categ":"CHF"},{"name":"Bob","categ":"SHH"},{"name":"Cal","categ":"CHF"},
    {"name":"Dan"},{"name":"Eve","categ":"SHF"}]})";

const QByteArray kMatchesByCategory =
    matchOf(R"({"target":1,"categ":"CHF"},{"target":2,"categ":"SHH"},{"target":3,"categ":"CHF"})");

// The documents in these tests give a name and at most a category, so club and position read "?"
// and trispot is false.
Row positionIn(const QString &name, const QString &categ)
{
    return position(name, "?", categ, "?", false);
}

} // namespace

void TestDocumentConversion::listsTheCategoriesOfTheDocument_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("categories");

    // "Jeunes" is listed although it is not running and so has no rows. "Mixte" is listed once for
    // both its uses, at its first place, and team names come without the "- " of their headings.
    QTest::newRow("ranking: every named category, then the teams")
        << kRankingByCategory << QStringList{"Femmes", "Mixte", "Jeunes", "Clubs"};
    // The order is that of first appearance: the second CHF adds nothing.
    QTest::newRow("positions: each once, in order")
        << kPositionsByCategory << QStringList{"CHF", "SHH", "SHF"};
    QTest::newRow("matches") << kMatchesByCategory << QStringList{"CHF", "SHH"};
    QTest::newRow("no category") << matchOf("") << QStringList();
}

void TestDocumentConversion::listsTheCategoriesOfTheDocument()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, categories);

    ListModel model;
    // The list offers every category, chosen or not.
    model.setShownCategories({"CHF"});
    // Attached after the choice is made, so that the single signal expected below belongs to the
    // document. It is expected even when the list is empty.
    QSignalSpy spy(&model, &ListModel::documentCategoriesChanged);
    model.processJsonDocument(QJsonDocument::fromJson(json));
    QCOMPARE(model.documentCategories(), categories);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toStringList(), categories);
}

void TestDocumentConversion::documentOfATypeNotShownLeavesThePicture_data()
{
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("shown");

    // An empty list of types lets every type through, as an empty list of categories does for
    // categories.
    QTest::newRow("all types") << QStringList() << kMatchesByCategory << true;
    QTest::newRow("matches shown")
        << QStringList{"ranking", "matches"} << kMatchesByCategory << true;
    // The types of the refused cases include "position", because the picture that must survive
    // comes from a positions document sent first.
    QTest::newRow("matches not shown") << QStringList{"position"} << kMatchesByCategory << false;
    QTest::newRow("ranking not shown")
        << QStringList{"position", "matches"} << kRankingByCategory << false;
}

void TestDocumentConversion::documentOfATypeNotShownLeavesThePicture()
{
    QFETCH(QStringList, types);
    QFETCH(QByteArray, json);
    QFETCH(bool, shown);

    ListModel model;
    model.setShownDocumentTypes(types);
    model.processJsonDocument(positions(3));
    const SignalLog rowSignals(&model);
    QSignalSpy titleSpy(&model, &ListModel::titleChanged);
    LogCapture capture;

    model.processJsonDocument(QJsonDocument::fromJson(json));
    // Sent twice to show that a refused document is logged each time, and a shown one signals its
    // title each time.
    model.processJsonDocument(QJsonDocument::fromJson(json));

    if (shown) {
        QCOMPARE(model.title(), QStringLiteral("ROUND ?"));
        // Three targets without archers give a blank row and a title each: 3 * 2 = 6.
        QCOMPARE(model.rowCount(), 6);
        QCOMPARE(titleSpy.count(), 2);
        return;
    }
    const QString type = QJsonDocument::fromJson(json).object().value("dataType").toString();
    const QString line = QStringLiteral("Document type not shown on this screen: \"%1\"").arg(type);
    // One line for each document left aside, and nothing else.
    QCOMPARE(capture.messages(), (QStringList{line, line}));
    QCOMPARE(model.documentType(), QStringLiteral("position"));
    QCOMPARE(model.title(), QStringLiteral("DEPART ?"));
    // The archers of the fixture have no category, so a list that is not empty could only come
    // from the refused document.
    QCOMPARE(model.documentCategories(), QStringList());
    compareRows(model, {blank(), positionIn("Archer 0", "?"), positionIn("Archer 1", "?"),
                        positionIn("Archer 2", "?")});
    QCOMPARE(rowSignals.lines, QStringList());
    QCOMPARE(titleSpy.count(), 0);
}

void TestDocumentConversion::newChoiceAppliesToTheDocumentOnScreen()
{
    ListModel model;
    model.processJsonDocument(QJsonDocument::fromJson(kPositionsByCategory));
    QSignalSpy chosenSpy(&model, &ListModel::shownCategoriesChanged);
    QSignalSpy categoriesSpy(&model, &ListModel::documentCategoriesChanged);

    model.setShownCategories({"SHH"});
    // The blank row stays in front of the archers that are left.
    compareRows(model, {blank(), positionIn("Bob", "SHH")});
    QCOMPARE(chosenSpy.count(), 1);
    QCOMPARE(chosenSpy.first().first().toStringList(), QStringList{"SHH"});
    // Same document, same categories on offer.
    QCOMPARE(categoriesSpy.count(), 0);

    model.setShownCategories({"SHH"});
    // Setting the same choice again must not signal, so the count stays at 1.
    QCOMPARE(chosenSpy.count(), 1);
    model.setShownCategories({"XYZ"});
    // A choice that matches nothing leaves a message on the screen and not an empty model.
    compareRows(model, {blank(), title(kNothingChosen)});
    model.setShownCategories({});
    // The empty choice brings back the blank row and all five archers, including Dan, who has no
    // category.
    QCOMPARE(model.rowCount(), 6);
    // One signal each for SHH, XYZ and the empty choice; the repeated SHH adds none.
    QCOMPARE(chosenSpy.count(), 3);

    // The type choice waits for the next document: the screen keeps its picture.
    QSignalSpy typesSpy(&model, &ListModel::shownDocumentTypesChanged);
    const SignalLog rowSignals(&model);
    model.setShownDocumentTypes({"matches"});
    QCOMPARE(typesSpy.count(), 1);
    QCOMPARE(rowSignals.lines, QStringList());
    // The document on screen is a positions one, a type no longer chosen, and its six rows still
    // stand.
    QCOMPARE(model.rowCount(), 6);
}

void TestDocumentConversion::choiceIsStoredCleanedAndReadBack()
{
    LogCapture capture;
    {
        // This model ends with the block, so the one created after it can know the choice only by
        // reading it back.
        ListModel model;
        model.setShownCategories({"CHF", "", "SHH", "CHF"});
        model.setShownDocumentTypes({"matches", "Ranking", "matches", "position"});
        // The second CHF is removed as well, at no cost in warnings: the log below counts just the
        // empty name. The order of first appearance is kept.
        QCOMPARE(model.shownCategories(), (QStringList{"CHF", "SHH"}));
        // "Ranking" is dropped because of its capital letter, as types are matched with their case
        // in documents too.
        QCOMPARE(model.shownDocumentTypes(), (QStringList{"matches", "position"}));
    }
    // Filtered to warnings, so other log lines of the model do not matter here. The order follows
    // the two setter calls above.
    QCOMPARE(capture.messages(QtWarningMsg),
             (QStringList{"Empty category names dropped: 1",
                          "Unknown document types dropped: 1 first: \"Ranking\""}));
    ListModel model;
    QCOMPARE(model.shownCategories(), (QStringList{"CHF", "SHH"}));
    QCOMPARE(model.shownDocumentTypes(), (QStringList{"matches", "position"}));

    // A choice from the network stays bounded, with one warning however long.
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral("C%1").arg(i);
    // Forgets the earlier warnings, so that the next comparison sees those of the long list alone.
    capture.clear();
    model.setShownCategories(many);
    // The first 256 names are kept in their order, C0 to C255; the other 300 - 256 = 44 are
    // counted in one warning.
    QCOMPARE(model.shownCategories(), many.mid(0, 256));
    QCOMPARE(capture.messages(QtWarningMsg),
             QStringList{"Categories beyond the 256 a screen may show dropped: 44"});

    // A hand-edited store: the unknown type is dropped and the choice written back.
    QSettings().setValue("shownDocumentTypes", QStringList{"ranking", "podium"});
    capture.clear();
    // Read anew, while the model above still holds the store it read.
    ListModel edited(nullptr, Clock::machine(), std::make_shared<SettingsStore>());
    QCOMPARE(edited.shownDocumentTypes(), QStringList{"ranking"});
    // Read through a new QSettings object, which shows that the cleaned list has replaced the
    // edited one in the store as well as in the model.
    QCOMPARE(QSettings().value("shownDocumentTypes").toStringList(), QStringList{"ranking"});
    QCOMPARE(capture.messages(QtWarningMsg),
             QStringList{"Unknown document types dropped: 1 first: \"podium\""});
}

// Runs the tests with a QCoreApplication and no GUI. The .moc file has to be included at the end
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDocumentConversion)
#include "tst_documentconversion.moc"
