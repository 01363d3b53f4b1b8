#include "isolatedsettings.h"
#include "model/listmodel.h"
#include "model/settingsstore.h"

#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The row height against the screen: a first start takes it from the
// screen's height, a stored or chosen one stays, and the scene's width sets a
// ceiling the rows never pass without losing what the operator chose.
class TestScreenRowHeight : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_settings = std::make_unique<IsolatedSettings>(); }

    void firstStartFollowsTheScreen_data();
    void firstStartFollowsTheScreen();
    void storedRowHeightIsKept();
    void chosenRowHeightOutlivesAScreenChange();
    void ceilingLowersTheRowsButKeepsTheChoice();
    void stepUpStopsAtTheCeilingAndSaysSo_data();
    void stepUpStopsAtTheCeilingAndSaysSo();

private:
    std::unique_ptr<IsolatedSettings> m_settings;
};

void TestScreenRowHeight::firstStartFollowsTheScreen_data()
{
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<int>("rowHeight");

    QTest::newRow("720p projector") << 720 << 20;
    QTest::newRow("1080p TV") << 1080 << 30;
    QTest::newRow("1440p monitor") << 1440 << 40;
    QTest::newRow("4K wall") << 2160 << 60;
    QTest::newRow("8K wall, at the bound") << 4320 << 120;
    QTest::newRow("tiny window, at the bound") << 400 << 15;
    QTest::newRow("screen not known yet") << 0 << 30;
}

void TestScreenRowHeight::firstStartFollowsTheScreen()
{
    QFETCH(int, screenHeight);
    QFETCH(int, rowHeight);

    ListModel model;
    QSignalSpy spy(&model, &ListModel::rowHeightChanged);
    model.setScreenHeight(screenHeight);
    QCOMPARE(model.rowHeight(), rowHeight);
    QCOMPARE(spy.count(), rowHeight == 30 ? 0 : 1);
    // Nothing is stored: the display moved to another screen before anyone
    // chose still follows that screen.
    QVERIFY(!QSettings().contains("rowHeight"));
}

void TestScreenRowHeight::storedRowHeightIsKept()
{
    QSettings().setValue("rowHeight", 45);
    ListModel model;
    model.setScreenHeight(2160);
    QCOMPARE(model.rowHeight(), 45);
    QCOMPARE(QSettings().value("rowHeight").toInt(), 45);
}

void TestScreenRowHeight::chosenRowHeightOutlivesAScreenChange()
{
    ListModel model;
    model.setScreenHeight(2160);
    SettingsStore::shared()->minus(QStringLiteral("rowHeight"));
    QCOMPARE(model.rowHeight(), 59);
    model.setScreenHeight(720);
    QCOMPARE(model.rowHeight(), 59);

    ListModel next;
    next.setScreenHeight(720);
    QCOMPARE(next.rowHeight(), 59);
}

void TestScreenRowHeight::ceilingLowersTheRowsButKeepsTheChoice()
{
    QSettings().setValue("rowHeight", 150);
    ListModel model;
    QSignalSpy spy(&model, &ListModel::rowHeightChanged);

    model.setRowHeightCeiling(120);
    QCOMPARE(model.rowHeight(), 120);
    QCOMPARE(model.rowHeightCeiling(), 120);
    QCOMPARE(QSettings().value("rowHeight").toInt(), 150);

    // Back on a wide screen, the rows are as the operator left them.
    model.setRowHeightCeiling(150);
    QCOMPARE(model.rowHeight(), 150);
    QCOMPARE(spy.count(), 2);

    // A value asked for above the ceiling (the remote page) gives the ceiling.
    model.setRowHeightCeiling(100);
    model.setRowHeight(140);
    QCOMPARE(model.rowHeight(), 100);
    QCOMPARE(QSettings().value("rowHeight").toInt(), 100);

    // A ceiling below the range still leaves the lowest row height.
    model.setRowHeightCeiling(3);
    QCOMPARE(model.rowHeight(), 15);
}

void TestScreenRowHeight::stepUpStopsAtTheCeilingAndSaysSo_data()
{
    QTest::addColumn<int>("ceiling");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("told");

    QTest::newRow("below the ceiling") << 100 << 98 << 99 << 0;
    QTest::newRow("at the ceiling") << 100 << 100 << 100 << 1;
    QTest::newRow("above the ceiling") << 100 << 130 << 100 << 1;
    // The plain bound of the setting is no news to the operator.
    QTest::newRow("at the highest value") << 150 << 150 << 150 << 0;
}

void TestScreenRowHeight::stepUpStopsAtTheCeilingAndSaysSo()
{
    QFETCH(int, ceiling);
    QFETCH(int, stored);
    QFETCH(int, expected);
    QFETCH(int, told);

    QSettings().setValue("rowHeight", stored);
    ListModel model;
    model.setRowHeightCeiling(ceiling);
    QSignalSpy spy(&model, &ListModel::rowHeightAtCeiling);
    SettingsStore::shared()->plus(QStringLiteral("rowHeight"));
    QCOMPARE(model.rowHeight(), expected);
    QCOMPARE(spy.count(), told);
}

QTEST_GUILESS_MAIN(TestScreenRowHeight)

#include "tst_screenrowheight.moc"
