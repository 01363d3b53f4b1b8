/*
 * Checks how ColumnShare splits one list model over side-by-side columns, largely by comparing the
 * columns' rows, written as texts such as "ABC|DE", before and after a change of the model or the
 * layout. The Columns fixture puts one share per column on a common source and attaches a model
 * tester to each, so that inconsistent change signals fail the test even when the final rows are
 * right. Spies check value changes, the subtitle and the rows on screen. The expected share is the
 * row count divided by the columns, rounded up, with the remainder in the last column.
 */
#include "model/roles.h"
#include "model/rowtype.h"
#include "scene/columnshare.h"

#include <QAbstractItemModelTester>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QtTest>

#include <memory>
#include <vector>

// The columns of a list laid out side by side: each shows its contiguous
// share of the rows, follows every change of the rows as the rows that come,
// go or change in its share, and a looping list's columns have laps of one
// length, each ending with the tail.
class TestColumnShare : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls the slot ending in _data first, then runs the test once for each row of the
    // table it fills.
    void sharesTheRows_data();
    void sharesTheRows();
    void changedValueReachesItsColumnOnly();
    void headingStartsTheNextColumn_data();
    void headingStartsTheNextColumn();
    void subtitleFollowsTheColumnsOwnRows_data();
    void subtitleFollowsTheColumnsOwnRows();
    void shownRowsAreThoseOfTheColumnsScreen_data();
    void shownRowsAreThoseOfTheColumnsScreen();
};

namespace {

QStringList letters(const QString &text)
{
    QStringList rows;
    for (const QChar c : text)
        rows << QString(c);
    return rows;
}

// The columns of one list, each checked by a model tester.
struct Columns
{
    // Declared before the testers, so destroyed after them: a tester points at its share and must
    // not outlive it.
    std::vector<std::unique_ptr<ColumnShare>> shares;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;

    void add(QAbstractItemModel *model, int column, int count, bool looping, int tail,
             int capacity = 0)
    {
        // The source model is set last, so the share gets its first rows with its layout already
        // settled. The tester is attached after that and watches the later changes; moving the
        // share into the list leaves the object's address as it was.
        auto share = std::make_unique<ColumnShare>();
        share->setColumn(column);
        share->setColumns(count);
        share->setLooping(looping);
        share->setTailRows(tail);
        share->setCapacity(capacity);
        share->setSourceModel(model);
        testers.push_back(std::make_unique<QAbstractItemModelTester>(
            share.get(), QAbstractItemModelTester::FailureReportingMode::QtTest));
        shares.push_back(std::move(share));
    }

    // Each column's rows, "." for a blank row of the column's own, columns
    // apart by "|".
    QString shown() const
    {
        QStringList all;
        for (const auto &column : shares) {
            QString rows;
            for (int row = 0; row < column->rowCount(); ++row) {
                const QString text = column->index(row).data().toString();
                rows += text.isEmpty() ? QStringLiteral(".") : text;
            }
            all << rows;
        }
        return all.join('|');
    }
};

} // namespace

void TestColumnShare::sharesTheRows_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("looping");
    // The last rows, repeated by every column of a looping list.
    QTest::addColumn<int>("tail");
    // "insert N TEXT", "remove N COUNT", "reset TEXT", "columns N", "stop",
    // or "" for none.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("standing, two columns, the first the longer") << "ABCDE" << 2 << false << 0 << ""
                                                                 << "ABC|DE"
                                                                 << "ABC|DE";
    // 7 / 3 rounds up to 3, so the shares are 3, 3 and 1 rather than 3, 2 and 2. Without looping
    // the tail is not repeated: x and y fall where the count puts them.
    QTest::newRow("standing, the tail shared like any row") << "ABCDExy" << 3 << false << 2 << ""
                                                            << "ABC|DEx|y"
                                                            << "ABC|DEx|y";
    // Only the five rows before the tail are shared, 3 and 2. The second column gets a blank row
    // to reach 3, then both add x and y, for laps of 5 rows.
    QTest::newRow("looping: laps levelled with blank rows, the tail in each")
        << "ABCDExy" << 2 << true << 2 << ""
        << "ABCxy|DE.xy"
        << "ABCxy|DE.xy";
    QTest::newRow("looping, no tail: levelled") << "ABCDEFG" << 3 << true << 0 << ""
                                                << "ABC|DEF|G.."
                                                << "ABC|DEF|G..";
    QTest::newRow("a row inserted at the top moves one along each share")
        << "ABCDEF" << 2 << true << 0 << "insert 0 x"
        << "ABC|DEF"
        << "xABC|DEF.";
    // The insertion is in the second share, yet the first changes too: its size grows from 3 to 4
    // and it takes D over.
    QTest::newRow("a row inserted in the last share") << "ABCDEF" << 2 << true << 0 << "insert 5 x"
                                                      << "ABC|DEF"
                                                      << "ABCD|ExF.";
    QTest::newRow("rows removed across two shares") << "ABCDEFGH" << 2 << true << 0 << "remove 2 4"
                                                    << "ABCD|EFGH"
                                                    << "AB|GH";
    QTest::newRow("rows removed before the tail") << "ABCDExy" << 2 << true << 2 << "remove 0 2"
                                                  << "ABCxy|DE.xy"
                                                  << "CDxy|E.xy";
    // With no rows there is nothing to level, so neither column keeps a blank row.
    QTest::newRow("every row removed") << "ABCD" << 2 << true << 0 << "remove 0 4"
                                       << "AB|CD"
                                       << "|";
    QTest::newRow("rows into an empty list") << "" << 2 << true << 0 << "insert 0 x"
                                             << "|"
                                             << "x|.";
    QTest::newRow("a new list") << "ABCD" << 2 << true << 0 << "reset xyz"
                                << "AB|CD"
                                << "xy|z.";
    QTest::newRow("a third column") << "ABCDEF" << 2 << true << 0 << "columns 3"
                                    << "ABC|DEF"
                                    << "AB|CD|EF";
    // Standing, the tail counts as ordinary rows: 7 / 2 rounds up to 4, and the levelling blank
    // row goes away.
    QTest::newRow("a looping list that stops") << "ABCDExy" << 2 << true << 2 << "stop"
                                               << "ABCxy|DE.xy"
                                               << "ABCD|Exy";
    QTest::newRow("one column: the rows as they are") << "ABCxy" << 1 << true << 2 << "insert 1 z"
                                                      << "ABCxy"
                                                      << "AzBCxy";
}

void TestColumnShare::sharesTheRows()
{
    QFETCH(QString, rows);
    QFETCH(int, columns);
    QFETCH(bool, looping);
    QFETCH(int, tail);
    QFETCH(QString, change);
    QFETCH(QString, before);
    QFETCH(QString, after);

    QStringListModel model(letters(rows));
    Columns list;
    for (int column = 0; column < columns; ++column)
        list.add(&model, column, columns, looping, tail);
    QCOMPARE(list.shown(), before);

    // Splitting an empty text gives one empty word, so first() is valid and no branch below is
    // taken.
    const QStringList words = change.split(' ');
    const int at = words.value(1).toInt();
    if (words.first() == "insert") {
        // The row comes in empty and gets its text in a second step, so the columns must follow an
        // insertion and then a value change.
        model.insertRows(at, 1);
        model.setData(model.index(at), words.value(2));
    } else if (words.first() == "remove") {
        model.removeRows(at, words.value(2).toInt());
    } else if (words.first() == "reset") {
        model.setStringList(letters(words.value(1)));
    } else if (words.first() == "columns") {
        for (auto &share : list.shares)
            share->setColumns(at);
        for (int column = columns; column < at; ++column)
            list.add(&model, column, at, looping, tail);
    } else if (words.first() == "stop") {
        for (auto &share : list.shares)
            share->setLooping(false);
    }
    QCOMPARE(list.shown(), after);
}

void TestColumnShare::changedValueReachesItsColumnOnly()
{
    QStringListModel model(letters("ABCDEF"));
    ColumnShare first;
    ColumnShare second;
    for (ColumnShare *share : {&first, &second}) {
        share->setColumns(2);
        share->setLooping(true);
        share->setSourceModel(&model);
    }
    // The share already has its rows here, so this also moves it to another column. The spies come
    // afterwards and count only what setData() causes.
    second.setColumn(1);
    QSignalSpy firstChanges(&first, &QAbstractItemModel::dataChanged);
    QSignalSpy secondChanges(&second, &QAbstractItemModel::dataChanged);

    // Six rows in two columns put rows 3 to 5 in the second, so list row 4 is its row 4 - 3 = 1.
    model.setData(model.index(4), "x");

    QCOMPARE(firstChanges.count(), 0);
    QCOMPARE(secondChanges.count(), 1);
    QCOMPARE(secondChanges.first().at(0).toModelIndex().row(), 1);
    QCOMPARE(secondChanges.first().at(1).toModelIndex().row(), 1);
    QCOMPARE(second.index(1).data().toString(), QStringLiteral("x"));
    QCOMPARE(second.sourceRow(1), 4);
}

void TestColumnShare::headingStartsTheNextColumn_data()
{
    // Rows: an upper-case letter a category's heading, a lower-case letter a
    // ranked row, "_" a blank row (shown as ".").
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("looping");
    // The rows a column after the first shows; 0 for no bound.
    QTest::addColumn<int>("capacity");
    // "heading N": row N becomes a heading; "capacity N"; or "" for none.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // 9 / 2 rounds up to 5, which would leave B as the last row of the first column. It moves on,
    // so the second column has 5 rows.
    QTest::newRow("standing: the heading at the foot starts the next column")
        << "Aab_Bcdef" << 2 << false << 0 << ""
        << "Aab.|Bcdef"
        << "Aab.|Bcdef";
    // With B the second column would need 5 rows against a capacity of 4, so the heading stays at
    // the foot.
    QTest::newRow("standing: no room for it in the next column")
        << "Aab_Bcdef" << 2 << false << 4 << ""
        << "Aab.B|cdef"
        << "Aab.B|cdef";
    QTest::newRow("standing: room made by a taller screen")
        << "Aab_Bcdef" << 2 << false << 4 << "capacity 5"
        << "Aab.B|cdef"
        << "Aab.|Bcdef";
    // The capacity of 4 does not hold B back in a looping list. The first column's 4 rows, the
    // last a blank one of the list's, get one more to match the 5 of the second.
    QTest::newRow("looping: the laps levelled to the longer share")
        << "Aab_Bcdef" << 2 << true << 4 << ""
        << "Aab..|Bcdef"
        << "Aab..|Bcdef";
    QTest::newRow("two headings together go together") << "abcABdef" << 2 << false << 0 << ""
                                                       << "abc|ABdef"
                                                       << "abc|ABdef";
    // Both rows of the first share are headings; only B moves, since moving A as well would leave
    // the column empty.
    QTest::newRow("a column of headings keeps its first") << "ABcd" << 2 << false << 0 << ""
                                                          << "A|Bcd"
                                                          << "A|Bcd";
    QTest::newRow("three columns, a heading at the foot of the second")
        << "abcdeFgh" << 3 << false << 0 << ""
        << "abc|de|Fgh"
        << "abc|de|Fgh";
    QTest::newRow("a row that becomes a heading moves")
        << "Aab_bcdef" << 2 << false << 0 << "heading 4"
        << "Aab.b|cdef"
        << "Aab.|Bcdef";
}

void TestColumnShare::headingStartsTheNextColumn()
{
    QFETCH(QString, rows);
    QFETCH(int, columns);
    QFETCH(bool, looping);
    QFETCH(int, capacity);
    QFETCH(QString, change);
    QFETCH(QString, before);
    QFETCH(QString, after);

    QStandardItemModel model;
    for (const QChar c : rows) {
        auto *item = new QStandardItem(c == '_' ? QString() : QString(c));
        item->setData(c == '_'      ? RowType::Blank
                      : c.isUpper() ? RowType::Categ
                                    : RowType::Rank,
                      Roles::RowType);
        model.appendRow(item);
    }
    Columns list;
    for (int column = 0; column < columns; ++column)
        list.add(&model, column, columns, looping, 0, capacity);
    QCOMPARE(list.shown(), before);

    const QStringList words = change.split(' ');
    const int value = words.value(1).toInt();
    if (words.first() == "heading") {
        QStandardItem *item = model.item(value);
        item->setData(int(RowType::Categ), Roles::RowType);
        item->setText(item->text().toUpper());
    } else if (words.first() == "capacity") {
        for (auto &share : list.shares)
            share->setCapacity(value);
    }
    QCOMPARE(list.shown(), after);
}

// The seven rows split 4 and 3: Femmes, a, b, c and d, Hommes, e, with a blank row ending the
// second lap. The expected subtitle is the category of the row below the top one. In the second
// column, top 3 is the blank row and the next is d, in Femmes; top 0 is followed by the heading
// Hommes; top 1 by e; top 2 by the blank row, which gives an empty subtitle.
void TestColumnShare::subtitleFollowsTheColumnsOwnRows_data()
{
    QTest::addColumn<int>("column");
    // The subtitle of the column's first rows, before the view reports a top
    // row.
    QTest::addColumn<QString>("atStart");
    // The column's top rows one after the other, and the subtitle after each.
    QTest::addColumn<QList<int>>("tops");
    QTest::addColumn<QStringList>("subtitles");
    // How many times the subtitle changed.
    QTest::addColumn<int>("announced");

    // The second column starts among the rows of the first category, whose
    // heading is in the first column; a blank row of its own ends its lap.
    QTest::newRow("round the lap: the row below the last is the column's first")
        << 1 << "Hommes" << QList<int>{3, 0, 1, 2}
        << QStringList{"Femmes", "Hommes", "Hommes", QString()} << 3;
    // Top 3 wraps to the heading Femmes and top 1 is followed by b: the category stays Femmes, so
    // no change is announced.
    QTest::newRow("a jump lands among the rows of the category")
        << 0 << "Femmes" << QList<int>{3, 1} << QStringList{"Femmes", "Femmes"} << 0;
}

void TestColumnShare::subtitleFollowsTheColumnsOwnRows()
{
    QFETCH(int, column);
    QFETCH(QString, atStart);
    QFETCH(QList<int>, tops);
    QFETCH(QStringList, subtitles);
    QFETCH(int, announced);

    const std::vector<std::pair<int, QString>> rows = {
        {RowType::Categ, "Femmes"}, {RowType::Rank, "a"}, {RowType::Rank, "b"},
        {RowType::Rank, "c"},       {RowType::Rank, "d"}, {RowType::Categ, "Hommes"},
        {RowType::Rank, "e"}};
    QStandardItemModel model;
    for (const auto &[type, name] : rows) {
        auto *item = new QStandardItem;
        item->setData(type, Roles::RowType);
        item->setData(name, Roles::Name);
        model.appendRow(item);
    }
    ColumnShare share;
    share.setColumns(2);
    share.setColumn(column);
    share.setLooping(true);
    share.setSourceModel(&model);
    QCOMPARE(share.rowCount(), 4);
    QCOMPARE(share.subtitle(), atStart);
    // The second column has three rows of the list, so its row 3 must be the levelling one and say
    // so through its type.
    if (column == 1)
        QCOMPARE(share.index(3).data(Roles::RowType).toInt(), int(RowType::Blank));
    // Made after the first subtitle is set, so it counts only the changes the top rows cause.
    // Starting from Hommes, the first case goes to Femmes, back to Hommes, stays, then goes empty:
    // 3 changes.
    QSignalSpy changes(&share, &ColumnShare::subtitleChanged);

    for (int i = 0; i < tops.size(); ++i) {
        share.followTopRow(tops.at(i));
        QCOMPARE(share.subtitle(), subtitles.at(i));
    }
    QCOMPARE(changes.count(), announced);
}

void TestColumnShare::shownRowsAreThoseOfTheColumnsScreen_data()
{
    QTest::addColumn<bool>("looping");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("top");
    QTest::addColumn<QVector<int>>("shown");

    // "ABCDEFGxy" in two columns of 3 rows on screen: looping, ABCDxy and
    // EFG.xy (rows 4, 5, 6, a blank row, 7, 8); standing, ABCDE and FGxy.
    QTest::newRow("first column, from its top") << true << 0 << 0 << QVector<int>{0, 1, 2};
    // Rows 1 to 3 of the column are on screen: F, G and a blank row, which has no row in the list
    // and is left out.
    QTest::newRow("second column: rows of its own share") << true << 1 << 1 << QVector<int>{5, 6};
    // The column's row 4 is x and 5 is y; the lap ends there, so the third row on screen is E, row
    // 4 of the list.
    QTest::newRow("round the column's lap, not the list's")
        << true << 1 << 4 << QVector<int>{7, 8, 4};
    QTest::newRow("standing: no lap") << false << 1 << 2 << QVector<int>{7, 8};
    QTest::newRow("past the column's last row") << false << 1 << 4 << QVector<int>();
}

void TestColumnShare::shownRowsAreThoseOfTheColumnsScreen()
{
    QFETCH(bool, looping);
    QFETCH(int, column);
    QFETCH(int, top);
    QFETCH(QVector<int>, shown);

    QStringListModel model(letters("ABCDEFGxy"));
    Columns list;
    for (int i = 0; i < 2; ++i)
        list.add(&model, i, 2, looping, 2);
    ColumnShare &share = *list.shares.at(column);
    QSignalSpy changed(&share, &ColumnShare::shownRowsChanged);
    share.setRowsOnScreen(3);
    share.followTopRow(top);
    QCOMPARE(share.shownRows(), shown);
    // setRowsOnScreen() and followTopRow() may each announce a change, so only the least count is
    // fixed.
    QVERIFY(changed.count() >= 1);

    // A column out of use shows nothing.
    share.setSourceModel(nullptr);
    QCOMPARE(share.shownRows(), QVector<int>());
}

QTEST_GUILESS_MAIN(TestColumnShare)
#include "tst_columnshare.moc"
