/*
 * Each data row of this test makes one change to a QStringListModel, or to the LoopingRows set
 * over it, and states what must follow. The loop's signals are written down as short texts in the
 * order they arrive, so that order and count are compared along with the positions. The letters
 * shown afterwards are compared too. The loop is filled before the log is connected, so only the
 * change under test is logged.
 */
#include "scene/loopingrows.h"

#include <QAbstractItemModelTester>
#include <QStringListModel>
#include <QtTest>

// The loop a scrolling list draws: the rows once, then the first of them
// again, and every change of the rows signalled where the loop shows it.
class TestLoopingRows : public QObject
{
    Q_OBJECT

private slots:
    void followsTheRows_data();
    void followsTheRows();
};

namespace {

// Each letter a row.
QStringList letters(const QString &text)
{
    QStringList rows;
    for (const QChar c : text)
        rows << QString(c);
    return rows;
}

// Reads through the model's own index() and data(), so the string is what a view would draw,
// repeated rows included.
QString shown(const QAbstractItemModel &model)
{
    QString rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows += model.index(row, 0).data().toString();
    return rows;
}

} // namespace

void TestLoopingRows::followsTheRows_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("repeated");
    // What is done to the rows or the loop: "set N", "insert N", "remove N
    // COUNT", "reset", "repeat N", "stop", "start".
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("after");

    // Five rows and three repeated ones make eight places: row 1 stands at 1 and again at 5 + 1 =
    // 6.
    QTest::newRow("a repeated row's value")
        << "ABCDE" << 3 << "set 1" << QStringList{"changed 1-1", "changed 6-6"} << "AxCDEAxC";
    // Only rows 0 to 2 are repeated, so row 4 has a single place.
    QTest::newRow("a value past the repeated rows")
        << "ABCDE" << 3 << "set 4" << QStringList{"changed 4-4"} << "ABCDxABC";
    // Two rows and five repeated ones fill places 0 to 6; row 0 comes back every second place.
    QTest::newRow("more repeated rows than rows: each place")
        << "AB" << 5 << "set 0"
        << QStringList{"changed 0-0", "changed 2-2", "changed 4-4", "changed 6-6"} << "xBxBxBx";
    // The insertion moves the repeated A, B, C to 6-8, where x, A, B now belong, so these three
    // are replaced.
    QTest::newRow("row inserted at the top: the repeated rows follow")
        << "ABCDE" << 3 << "insert 0" << QStringList{"inserted 0-0", "removed 6-8", "inserted 6-8"}
        << "xABCDExAB";
    // The first three rows stay the same: the repeated ones only move down, which needs no signal
    // of their own.
    QTest::newRow("row inserted past the repeated rows")
        << "ABCDE" << 3 << "insert 4" << QStringList{"inserted 4-4"} << "ABCDxEABC";
    // Without B the repeated rows stand at 4-6 as A, B, C and must read A, C, D: the A at 4 stays,
    // 5-6 are replaced.
    QTest::newRow("row removed among the repeated ones")
        << "ABCDE" << 3 << "remove 1 1" << QStringList{"removed 1-1", "removed 5-6", "inserted 5-6"}
        << "ACDEACD";
    QTest::newRow("every row removed: the repeated ones first")
        << "ABC" << 2 << "remove 0 3" << QStringList{"removed 3-4", "removed 0-2"} << "";
    // One row repeated three times gives four places, all showing the same value.
    QTest::newRow("rows into an empty list: the repeated ones after")
        << "" << 3 << "insert 0" << QStringList{"inserted 0-0", "inserted 1-3"} << "xxxx";
    QTest::newRow("rows reset") << "ABC" << 2 << "reset" << QStringList{"reset"} << "xyzxy";
    // The two new places carry on where the loop stood, with C and then A.
    QTest::newRow("more repeated rows")
        << "ABC" << 2 << "repeat 4" << QStringList{"inserted 5-6"} << "ABCABCA";
    QTest::newRow("fewer repeated rows")
        << "ABC" << 2 << "repeat 1" << QStringList{"removed 4-4"} << "ABCA";
    QTest::newRow("a list that stops")
        << "ABC" << 2 << "stop" << QStringList{"removed 3-4"} << "ABC";
}

void TestLoopingRows::followsTheRows()
{
    QFETCH(QString, rows);
    QFETCH(int, repeated);
    QFETCH(QString, change);
    QFETCH(QStringList, expected);
    QFETCH(QString, after);

    QStringListModel model(letters(rows));
    LoopingRows loop;
    loop.setRepeated(repeated);
    loop.setSourceModel(&model);
    // Checks the loop's consistency at each of its signals and reports a breach as a failure of
    // this test.
    QAbstractItemModelTester tester(&loop, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList log;
    connect(&loop, &QAbstractItemModel::rowsInserted, this,
            [&](const QModelIndex &, int first, int last) {
                log << QStringLiteral("inserted %1-%2").arg(first).arg(last);
            });
    connect(&loop, &QAbstractItemModel::rowsRemoved, this,
            [&](const QModelIndex &, int first, int last) {
                log << QStringLiteral("removed %1-%2").arg(first).arg(last);
            });
    connect(&loop, &QAbstractItemModel::dataChanged, this,
            [&](const QModelIndex &first, const QModelIndex &last) {
                log << QStringLiteral("changed %1-%2").arg(first.row()).arg(last.row());
            });
    connect(&loop, &QAbstractItemModel::modelReset, this, [&] { log << "reset"; });

    const QStringList words = change.split(' ');
    // A change without a number, such as "reset" or "stop", gives 0 here, which those branches do
    // not use.
    const int at = words.value(1).toInt();
    if (words.first() == "set") {
        model.setData(model.index(at), "x");
    } else if (words.first() == "insert") {
        model.insertRows(at, 1);
        // insertRows() leaves an empty text in the new row, so the letter is written separately;
        // the log is then cut at the first change signalled for that row.
        model.setData(model.index(at), "x");
        // The new row's value is a change of its own, after the insertion.
        log = log.mid(0, log.indexOf(QStringLiteral("changed %1-%1").arg(at)));
    } else if (words.first() == "remove") {
        model.removeRows(at, words.value(2).toInt());
    } else if (words.first() == "reset") {
        model.setStringList(letters("xyz"));
    } else if (words.first() == "repeat") {
        loop.setRepeated(at);
    } else if (words.first() == "stop") {
        loop.setLooping(false);
    }

    QCOMPARE(log, expected);
    QCOMPARE(shown(loop), after);
    // A lap is the source's rows alone, whatever is repeated after them, and also once the loop
    // has stopped.
    QCOMPARE(loop.lapRows(), model.rowCount());
}

QTEST_GUILESS_MAIN(TestLoopingRows)
#include "tst_loopingrows.moc"
