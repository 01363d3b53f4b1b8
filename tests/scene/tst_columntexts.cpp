#include "isolatedsettings.h"
#include "model/listmodel.h"
#include "model/rowtype.h"
#include "scene/columntexts.h"
#include "testclock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardItemModel>
#include <QtTest>

// The longest texts of a column, which the scene measures: the rows are
// walked for them once per document or change of the rows, never for each
// slice of values a long list signals after a document.
class TestColumnTexts : public QObject
{
    Q_OBJECT

private slots:
    void listModelAnswersOncePerDocument();
    void otherModelsAreWalkedWhenRowsComeOrGo_data();
    void otherModelsAreWalkedWhenRowsComeOrGo();
};

namespace {

constexpr int kTypeRole = Qt::UserRole + 1;
constexpr int kNameRole = Qt::UserRole + 2;
constexpr int kScoreRole = Qt::UserRole + 3;

// The list's own model, counting what is read of its rows.
class CountingListModel : public ListModel
{
public:
    using ListModel::ListModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        ++reads;
        return ListModel::data(index, role);
    }

    mutable int reads = 0;
};

// A model that does not find its longest texts itself, counting how often
// the type of each row is read: once per row in a walk.
class CountingRows : public QStandardItemModel
{
public:
    QHash<int, QByteArray> roleNames() const override
    {
        return {{kTypeRole, "rowType"}, {kNameRole, "name"}, {kScoreRole, "score"}};
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == kTypeRole)
            ++typeReads;
        return QStandardItemModel::data(index, role);
    }

    void addRow(int row, const QString &name)
    {
        auto *item = new QStandardItem;
        item->setData(int(RowType::Position), kTypeRole);
        item->setData(name, kNameRole);
        item->setData(row, kScoreRole);
        insertRow(row, item);
    }

    void setName(int row, const QString &name) { setData(index(row, 0), name, kNameRole); }

    mutable int typeReads = 0;
};

QJsonDocument positions(const QStringList &names)
{
    QJsonArray archers;
    for (const QString &name : names)
        archers.append(QJsonObject{{"name", name}});
    return QJsonDocument(QJsonObject{{"dataType", "position"}, {"archerList", archers}});
}

// Whether the longest texts of the column are as long as `text`, and hold
// it if it is the one of its length (texts of one length come in no
// particular order, 16 at most).
bool isLongest(const ColumnTexts &column, const QString &text)
{
    const QStringList texts = column.texts();
    if (texts.isEmpty() || texts.first().size() != text.size())
        return false;
    return texts.size() > 1 && texts.at(1).size() == text.size() ? true : texts.first() == text;
}

QStringList numbered(const QString &prefix, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << prefix + QString::number(i);
    return names;
}

} // namespace

void TestColumnTexts::listModelAnswersOncePerDocument()
{
    IsolatedSettings settings;
    // A millisecond passes at every reading: the values of the rows out of
    // sight come in slices of a few rows.
    TestClock clock;
    clock.setStepPerReadingNs(Clock::kNsPerMs);
    CountingListModel model(nullptr, clock);
    model.setScrollAreaHeight(100);
    model.processJsonDocument(positions(numbered("A", 299)));

    ColumnTexts column;
    column.setRowType(RowType::Position);
    column.setRoles({"name"});
    column.setModel(&model);
    QVERIFY(isLongest(column, "A298"));

    // Every name changes; the longest is far out of sight.
    QStringList names = numbered("B", 299);
    names[250] = QStringLiteral("Bérénice de La Tour-Maubourg");
    QSignalSpy texts(&column, &ColumnTexts::textsChanged);
    QSignalSpy values(&model, &QAbstractItemModel::dataChanged);
    model.reads = 0;
    model.processJsonDocument(positions(names));
    const int signalledAtOnce = values.count();
    clock.advanceMs(1000);
    QCoreApplication::processEvents();

    QVERIFY2(values.count() > signalledAtOnce + 10,
             "the values out of sight should come in many slices");
    QCOMPARE(model.reads, 0);
    QCOMPARE(texts.count(), 1);
    QCOMPARE(column.texts().first(), names.at(250));
}

void TestColumnTexts::otherModelsAreWalkedWhenRowsComeOrGo_data()
{
    // What is done to 200 rows named "Archer N", each change at a turn of
    // the event loop of its own unless "one turn".
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("walks");
    QTest::addColumn<QString>("longest");

    const QString archers = QStringLiteral("Archer 199");
    QTest::newRow("values changed in 20 slices") << "slices" << 0 << archers;
    QTest::newRow("a longer value widens the column at once")
        << "longer" << 0 << "Bérénice de La Tour-Maubourg";
    QTest::newRow("values of other roles") << "score" << 0 << archers;
    QTest::newRow("a row inserted") << "insert" << 1 << archers;
    QTest::newRow("rows removed") << "remove" << 1 << "Archer 99";
    QTest::newRow("rows inserted and changed in one turn") << "one turn" << 1 << "Archer 10000";
    QTest::newRow("rows sorted") << "sort" << 1 << archers;
}

void TestColumnTexts::otherModelsAreWalkedWhenRowsComeOrGo()
{
    QFETCH(QString, change);
    QFETCH(int, walks);
    QFETCH(QString, longest);

    CountingRows model;
    for (int row = 0; row < 200; ++row)
        model.addRow(row, QStringLiteral("Archer %1").arg(row));
    ColumnTexts column;
    column.setRowType(RowType::Position);
    column.setRoles({"name"});
    column.setModel(&model);
    QVERIFY(isLongest(column, "Archer 199"));
    model.typeReads = 0;

    if (change == "slices" || change == "longer") {
        for (int slice = 0; slice < 20; ++slice) {
            model.setName(slice * 10, QStringLiteral("Archer %1").arg(slice));
            QCoreApplication::processEvents();
        }
        if (change == "longer")
            model.setName(150, longest);
    } else if (change == "score") {
        for (int slice = 0; slice < 20; ++slice) {
            model.setData(model.index(slice, 0), slice + 1, kScoreRole);
            QCoreApplication::processEvents();
        }
        QCOMPARE(model.typeReads, 0);
    } else if (change == "insert") {
        model.addRow(10, QStringLiteral("Archer"));
    } else if (change == "remove") {
        model.removeRows(100, 100);
    } else if (change == "one turn") {
        for (int row = 0; row < 10; ++row) {
            model.addRow(row, QStringLiteral("Archer 1000%1").arg(row));
            model.setName(row, QStringLiteral("Archer 1000%1").arg(row));
        }
    } else if (change == "sort") {
        model.setSortRole(kScoreRole);
        model.sort(0, Qt::DescendingOrder);
    }
    QCoreApplication::processEvents();

    QCOMPARE(model.typeReads / model.rowCount(), walks);
    QVERIFY2(isLongest(column, longest), qPrintable(column.texts().join(", ")));
    QCOMPARE(column.usedRoles(), QStringList{"name"});
}

QTEST_GUILESS_MAIN(TestColumnTexts)
#include "tst_columntexts.moc"
