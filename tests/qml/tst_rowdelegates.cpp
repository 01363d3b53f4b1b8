#include "../model/modelfixture.h"
#include "app/scenewiring.h"
#include "isolatedsettings.h"
#include "model/rowtype.h"

#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

using namespace ModelFixture;

namespace {

const char *const kListSource = R"(
import QtQuick 2.7
import "qrc:/qml"
ScrollingList {
    width: 400
    height: 100
    rows: listModel
    listRowHeight: listModel.rowHeight
    scroll: listModel.scroll
    duration: 1000000
    // Every row of these short lists, the repeated ones included, is kept
    // alive, so that the test sees all their delegates.
    cacheBuffer: 2000
    Component.onCompleted: listModel.setScrollAreaHeight(height)
}
)";

// A list of the rows `show` appends, each of the given type and with a value
// for every role.
const char *const kTypedRowsSource = R"(
import QtQuick 2.7
import "qrc:/qml"
ScrollingList {
    width: 400
    height: 100
    listRowHeight: 10
    scroll: false
    rows: ListModel { id: typedRows }
    function show(type) {
        typedRows.append({
            rowType: type, name: "Nom", club: "Club", rank: "1", position: "1A", volley: 28,
            score: 280, overallScore: 560, trend: 1, shift: 2, currentRound: true, span: 1,
            location: "", categ: "Cat", trispot: false, winner: 0, matchVolley1: 27,
            matchVolley2: 28, matchVolley3: -1, matchVolley4: -1, matchVolley5: -1,
            matchMarker1: false, matchMarker2: true, matchMarker3: false, matchMarker4: false,
            matchMarker5: false
        })
    }
}
)";

} // namespace

// The scrolling list over the real model: a new document leaves the
// delegates of the rows that did not change in place, and shows the new
// values at once.
class TestRowDelegates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyRowTypeHasAnItem_data();
    void everyRowTypeHasAnItem();
    void unchangedRowsKeepTheirDelegates_data();
    void unchangedRowsKeepTheirDelegates();
    void columnsAreAlikeThroughTheList_data();
    void columnsAreAlikeThroughTheList();

private:
    // The row delegates the list holds now, by the name they show, with a
    // "'" for the rows repeated after the lap.
    QHash<QString, QQuickItem *> delegatesByName();

    std::unique_ptr<IsolatedSettings> m_settings;
    std::unique_ptr<ListModel> m_model;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_list;
};

void TestRowDelegates::initTestCase()
{
    m_settings = std::make_unique<IsolatedSettings>();
    SceneWiring::registerTypes();
    m_window.resize(400, 100);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
}

void TestRowDelegates::init()
{
    m_model = std::make_unique<ListModel>();
    m_engine.rootContext()->setContextProperty(QStringLiteral("listModel"), m_model.get());
    QQmlComponent component(&m_engine);
    component.setData(kListSource, QUrl(QStringLiteral("qrc:/tests/list.qml")));
    m_list.reset(qobject_cast<QQuickItem *>(component.create()));
    QVERIFY2(m_list, qPrintable(component.errorString()));
    m_list->setParentItem(m_window.contentItem());
}

void TestRowDelegates::cleanup()
{
    m_list.reset();
    m_model.reset();
}

QHash<QString, QQuickItem *> TestRowDelegates::delegatesByName()
{
    QMetaObject::invokeMethod(m_list.get(), "forceLayout");
    QHash<QString, QQuickItem *> delegates;
    const int count = m_list->property("count").toInt();
    const int lap = m_list->property("lapRows").toInt();
    for (int row = 0; row < count; ++row) {
        QQuickItem *loader = nullptr;
        QMetaObject::invokeMethod(m_list.get(), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, loader),
                                  Q_ARG(int, row));
        // The list's cache buffer keeps every row of these short lists
        // alive.
        if (!loader)
            return {};
        auto *item = loader->property("item").value<QQuickItem *>();
        const QString name = item ? item->property("name").toString() : QString();
        if (name.isEmpty())
            continue; // the blank row before the archers
        delegates.insert(name + (row < lap ? "" : "'"), item);
    }
    return delegates;
}

void TestRowDelegates::everyRowTypeHasAnItem_data()
{
    QTest::addColumn<int>("rowType");
    const QMetaEnum types = QMetaEnum::fromType<RowType::Type>();
    for (int k = 0; k < types.keyCount(); ++k)
        QTest::newRow(types.key(k)) << types.value(k);
}

// A type the model may send and the list has no item for would load nothing
// and take no room: the row would be missing from the screen without a word.
void TestRowDelegates::everyRowTypeHasAnItem()
{
    QFETCH(int, rowType);
    QQmlComponent component(&m_engine);
    component.setData(kTypedRowsSource, QUrl(QStringLiteral("qrc:/tests/typedrows.qml")));
    std::unique_ptr<QQuickItem> list(qobject_cast<QQuickItem *>(component.create()));
    QVERIFY2(list, qPrintable(component.errorString()));
    list->setParentItem(m_window.contentItem());
    QMetaObject::invokeMethod(list.get(), "show", Q_ARG(QVariant, rowType));
    QMetaObject::invokeMethod(list.get(), "forceLayout");

    QQuickItem *row = nullptr;
    QMetaObject::invokeMethod(list.get(), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row),
                              Q_ARG(int, 0));
    QVERIFY(row);
    auto *item = row->property("item").value<QQuickItem *>();
    QVERIFY2(item, "no item for this row type");
    QCOMPARE(row->height(), 10.0);
    QCOMPARE(item->height(), 10.0);
}

void TestRowDelegates::unchangedRowsKeepTheirDelegates_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("kept");
    // Rows whose delegate now shows another value, as "old>new".
    QTest::addColumn<QStringList>("changed");

    // Rows of 30 pixels in a list of 100: 4 rows or more scroll, and the
    // first 5 follow the lap again.
    QTest::newRow("values change") << "ABCDE"
                                   << "ABXDE"
                                   << "ABDE" << QStringList{"C>X", "C'>X'"};
    QTest::newRow("row inserted in the middle") << "ABCDE"
                                                << "ABXCDE"
                                                << "ABCDE" << QStringList();
    QTest::newRow("row removed in the middle") << "ABCDEF"
                                               << "ABDEF"
                                               << "ABDEF" << QStringList();
    QTest::newRow("the list starts scrolling") << "ABC"
                                               << "ABXCD"
                                               << "ABC" << QStringList();
    QTest::newRow("the list stops scrolling") << "ABCDE"
                                              << "BXD"
                                              << "BD" << QStringList{"C>X"};
}

void TestRowDelegates::unchangedRowsKeepTheirDelegates()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, kept);
    QFETCH(QStringList, changed);

    m_model->processJsonDocument(named(letters(before)));
    const QHash<QString, QQuickItem *> old = delegatesByName();
    QVERIFY(!old.isEmpty());

    m_model->processJsonDocument(named(letters(after)));
    const QHash<QString, QQuickItem *> now = delegatesByName();
    QVERIFY(!now.isEmpty());

    // Every row shows its new value, and so do the rows repeated after the
    // lap while scrolling: the first rows, the blank one included.
    QStringList shown = now.keys();
    shown.sort();
    QStringList expected = letters(after);
    const QStringList lap = QStringList{QString()} + letters(after);
    const int repeated = m_list->property("count").toInt() - m_list->property("lapRows").toInt();
    QCOMPARE(repeated, m_model->scroll() ? 5 : 0);
    for (int row = 0; row < repeated; ++row) {
        if (!lap.at(row % lap.size()).isEmpty())
            expected << lap.at(row % lap.size()) + "'";
    }
    expected.sort();
    QCOMPARE(shown, expected);

    // The repeated rows show what the top rows show, whichever delegates
    // they are.
    for (const QString &name : letters(kept))
        QVERIFY2(now.value(name) == old.value(name), qPrintable(name));
    for (const QString &change : changed) {
        const QStringList names = change.split('>');
        QVERIFY2(now.value(names.at(1)) == old.value(names.at(0)), qPrintable(change));
    }
}

void TestRowDelegates::columnsAreAlikeThroughTheList_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rowHeight");
    QTest::newRow("720p") << 1280 << 24;
    QTest::newRow("1080p") << 1920 << 45;
    QTest::newRow("4K") << 3840 << 60;
}

// The archers of one ranking, with scores of two, three and four digits and
// names short and long: every number of every row is drawn at one size, and
// the clubs start at one place, where the longest name ends.
void TestRowDelegates::columnsAreAlikeThroughTheList()
{
    QFETCH(int, width);
    QFETCH(int, rowHeight);
    m_list->setProperty("width", width);
    m_list->setProperty("height", 3 * rowHeight);
    m_list->setProperty("listRowHeight", rowHeight);
    m_list->setProperty("clubVisible", true);
    m_list->setProperty("shiftVisible", false);
    m_list->setProperty("trendVisible", false);
    m_model->processJsonDocument(document(R"({"dataType": "ranking", "volleyIndex": 3, "ranking": [
        {"categName": "Arc nu", "runningCateg": true, "archerList": [
          {"rank": "1", "archer": {"name": "Camille Tessandier", "club": "Arc Club",
            "volleyScore": 28, "score0": 591, "total": 1174}},
          {"rank": "2", "archer": {"name": "Li Na", "club": "Les Archers du Lignon",
            "volleyScore": 9, "score0": 98, "total": 580}},
          {"rank": "3", "archer": {"name": "Jo", "club": "Arc", "volleyScore": 5, "score0": 9,
            "total": 15}}]}]})"));

    const auto cell = [](QQuickItem *row, const char *name) {
        return row ? row->findChild<QQuickItem *>(QString::fromUtf8(name)) : nullptr;
    };
    // What the rows show once the list has measured its columns (at the
    // next turn of the event loop): the first fault seen, or nothing.
    const auto fault = [&]() -> QString {
        const QHash<QString, QQuickItem *> shown = delegatesByName();
        QQuickItem *first = shown.value(QStringLiteral("Camille Tessandier"));
        if (!cell(first, "scoreText") || !cell(first, "clubText"))
            return QStringLiteral("no rows");
        // Fitted or not, a text drawn smaller is drawn lower.
        const qreal height = cell(first, "scoreText")->property("paintedHeight").toReal();
        const qreal clubX = cell(first, "clubText")->x();
        for (const QString &name : {QStringLiteral("Camille Tessandier"), QStringLiteral("Li Na"),
                                    QStringLiteral("Jo")}) {
            QQuickItem *row = shown.value(name);
            if (!cell(row, "nameText"))
                return name + " missing";
            for (const char *number : {"volleyText", "scoreText", "overallScoreText"}) {
                QQuickItem *text = cell(row, number);
                if (text->property("truncated").toBool())
                    return name + " " + number + " cut";
                if (qAbs(text->property("paintedHeight").toReal() - height) >= 0.5)
                    return name + " " + number + " drawn at another size";
            }
            if (cell(row, "nameText")->property("truncated").toBool())
                return name + " cut";
            if (cell(row, "clubText")->x() != clubX)
                return name + "'s club elsewhere";
            if (cell(row, "clubText")->property("truncated").toBool())
                return name + "'s club cut";
        }
        return QString();
    };
    QTRY_COMPARE(fault(), QString());
}

QTEST_MAIN(TestRowDelegates)
#include "tst_rowdelegates.moc"
