/*
 * Checks the block of blank and advert rows that ListModel adds after the result rows: its shape,
 * its link to the stored settings, and its effect on scrolling. The usual path is to store
 * settings, build a model, hand it a position document and look at the rows behind the results.
 * The order matters, because the model takes the stored values up when it is built. Later changes
 * come in through the model's setters or through the shared SettingsStore, and must reach the
 * rows, the signals and the store alike.
 */
#include "isolatedsettings.h"
#include "logcapture.h"
#include "model/settingsstore.h"
#include "modelfixture.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QUrl>
#include <QtTest>

using namespace ModelFixture;

// The rows the advert block adds after the result rows.
static QVector<RowType::Type> advertRows(const ListModel &model, int resultRows)
{
    // resultRows must include the blank row that leads the archers, or result rows are taken for
    // part of the block. With adverts off the loop finds no row and the list is empty.
    QVector<RowType::Type> types;
    for (int row = resultRows; row < model.rowCount(); ++row)
        types << rowType(model, row);
    return types;
}

class TestAdvertBlock : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void blockFollowsStoredSettings_data();
    void blockFollowsStoredSettings();
    void advertRowCarriesSpanAndLocation();
    void setDisplayAdvertAlwaysWritesAndRebuilds();
    void setAdvertFileAlwaysLogsWritesAndRebuilds();
    void storedPictureSurvivesOnlyWhileItExists();
    void documentsKeepTheBlock();
    void everyChangeOfTheBlockDecidesScrolling_data();
    void everyChangeOfTheBlockDecidesScrolling();

private:
    std::unique_ptr<IsolatedSettings> m_settings;
};

void TestAdvertBlock::init()
{
    // Qt Test runs init before each test function and again before each data row, so no row sees
    // what an earlier one stored.
    m_settings = std::make_unique<IsolatedSettings>();
}

void TestAdvertBlock::blockFollowsStoredSettings_data()
{
    QTest::addColumn<bool>("display");
    QTest::addColumn<int>("storedCount");
    QTest::addColumn<int>("count");
    QTest::addColumn<QVector<RowType::Type>>("rows");

    using Rows = QVector<RowType::Type>;
    const RowType::Type b = RowType::Blank;
    const RowType::Type a = RowType::Advert;
    QTest::newRow("adverts off") << false << 5 << 5 << Rows();
    // A block has one row more than its count, with the advert at index (count + 1) / 2: count 5
    // gives six rows and the advert at 3, count 7 gives eight and the advert at 4.
    QTest::newRow("count 5") << true << 5 << 5 << Rows{b, b, b, a, b, b};
    QTest::newRow("even count rises to odd") << true << 6 << 7 << Rows{b, b, b, b, a, b, b, b};
}

void TestAdvertBlock::blockFollowsStoredSettings()
{
    QFETCH(bool, display);
    QFETCH(int, storedCount);
    QFETCH(int, count);
    QFETCH(QVector<RowType::Type>, rows);

    QSettings().setValue("displayAdvert", display);
    QSettings().setValue("advertLineCount", storedCount);
    ListModel model;
    model.processJsonDocument(positions(2)); // a blank row and two archers

    QCOMPARE(model.displayAdvert(), display);
    QCOMPARE(model.advertLineCount(), count);
    QCOMPARE(advertRows(model, 3), rows);
    // Raising an even count is not a change of the operator's: nothing is stored.
    QCOMPARE(QSettings().value("advertLineCount").toInt(), storedCount);
}

void TestAdvertBlock::advertRowCarriesSpanAndLocation()
{
    QTemporaryFile picture;
    // Opening creates the file and gives it its name. It has to exist when the model is built,
    // since a stored advertFile whose picture is missing is replaced by an empty one.
    QVERIFY(picture.open());
    const QString url = QUrl::fromLocalFile(picture.fileName()).toString();
    QSettings().setValue("displayAdvert", true);
    QSettings().setValue("advertFile", url);
    ListModel model;
    model.processJsonDocument(positions(0));
    // With no archers there are no result rows, so the block starts at row 0 and its advert is row
    // 3. The span equals the line count, 5 here with none stored.
    QCOMPARE(rowType(model, 3), RowType::Advert);
    QCOMPARE(value(model, 3, Roles::Span), QVariant(5));
    QCOMPARE(value(model, 3, Roles::Location), QVariant(url));
}

void TestAdvertBlock::setDisplayAdvertAlwaysWritesAndRebuilds()
{
    ListModel model;
    model.processJsonDocument(positions(1)); // a blank row and one archer
    // The spies are made after the document is processed, so they count only what the setter
    // causes.
    QSignalSpy changed(&model, &ListModel::displayAdvertChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    model.setDisplayAdvert(true);
    QCOMPARE(advertRows(model, 2).size(), 6);
    // Removing the key shows that the second call writes again although the model's value is
    // already true; a setter that returned early on an equal value would leave the key absent.
    QSettings().remove("displayAdvert");
    model.setDisplayAdvert(true);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.last().first().toBool(), true);
    QCOMPARE(reset.count(), 2);
    QCOMPARE(QSettings().value("displayAdvert").toBool(), true);

    model.setDisplayAdvert(false);
    QCOMPARE(advertRows(model, 2), QVector<RowType::Type>());
}

void TestAdvertBlock::setAdvertFileAlwaysLogsWritesAndRebuilds()
{
    QSettings().setValue("displayAdvert", true);
    ListModel model;
    model.processJsonDocument(positions(0));
    QSignalSpy changed(&model, &ListModel::advertFileChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    LogCapture capture;

    model.setAdvertFile("file:///tmp/a.png");
    model.setAdvertFile("file:///tmp/a.png");
    QCOMPARE(capture.count(QStringLiteral("Setting advertFile to  \"file:///tmp/a.png\"")), 2);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(reset.count(), 2);
    QCOMPARE(QSettings().value("advertFile").toString(), QStringLiteral("file:///tmp/a.png"));
    QCOMPARE(value(model, 3, Roles::Location), QVariant("file:///tmp/a.png"));
}

void TestAdvertBlock::storedPictureSurvivesOnlyWhileItExists()
{
    QString url;
    {
        // The file is deleted at the end of this scope while its URL stays in the settings, which
        // sets up the second half of the test.
        QTemporaryFile picture;
        QVERIFY(picture.open());
        url = QUrl::fromLocalFile(picture.fileName()).toString();
        QSettings().setValue("advertFile", url);
        LogCapture capture;
        ListModel model;
        QCOMPARE(model.advertFile(), url);
        QCOMPARE(capture.count(QStringLiteral("Setting advertFile to  \"\"")), 0);
    }
    // The picture is gone: the built-in banner takes its place.
    LogCapture capture;
    ListModel model;
    QCOMPARE(model.advertFile(), QString());
    // The same message as the setter's, once: the missing picture's URL is replaced by an empty
    // one in the store as well, not just in the model.
    QCOMPARE(capture.count(QStringLiteral("Setting advertFile to  \"\"")), 1);
    QCOMPARE(QSettings().value("advertFile").toString(), QString());
}

void TestAdvertBlock::documentsKeepTheBlock()
{
    QSettings().setValue("displayAdvert", true);
    ListModel model;
    // Each target list starts with a blank row.
    model.processJsonDocument(positions(4));
    QCOMPARE(advertRows(model, 5).size(), 6);
    model.processJsonDocument(positions(1));
    // Going from five result rows to two must neither lose the block nor leave rows of the old one
    // behind.
    QCOMPARE(advertRows(model, 2).size(), 6);
}

void TestAdvertBlock::everyChangeOfTheBlockDecidesScrolling_data()
{
    QTest::addColumn<bool>("display");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("areaHeight");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("scrollBefore");
    QTest::addColumn<bool>("scrollAfter");

    // Four result rows of 30 pixels; a block of count 5 adds six rows, of count 7 eight.
    QTest::newRow("advert on") << false << 5 << 130 << "on" << false << true;
    // At 30 pixels a row, 4 rows need 120 and fit in 130, while 4 + 6 rows need 300 and do not.
    QTest::newRow("advert off") << true << 5 << 130 << "off" << true << false;
    // 10 rows need 300 and fit in 310; count 7 makes 12 rows, which need 360.
    QTest::newRow("more lines") << true << 5 << 310 << "more" << false << true;
    QTest::newRow("fewer lines") << true << 7 << 310 << "fewer" << true << false;
    QTest::newRow("new picture") << true << 5 << 130 << "picture" << true << true;
}

void TestAdvertBlock::everyChangeOfTheBlockDecidesScrolling()
{
    QFETCH(bool, display);
    QFETCH(int, count);
    QFETCH(int, areaHeight);
    QFETCH(QString, change);
    QFETCH(bool, scrollBefore);
    QFETCH(bool, scrollAfter);

    QSettings().setValue("displayAdvert", display);
    QSettings().setValue("advertLineCount", count);
    ListModel model;
    model.setScrollAreaHeight(areaHeight);
    model.processJsonDocument(positions(3));
    // Checking the state before the change shows that the flip below comes from the change alone.
    QCOMPARE(model.scroll(), scrollBefore);

    if (change == "on")
        model.setDisplayAdvert(true);
    else if (change == "off")
        model.setDisplayAdvert(false);
    else if (change == "more")
        SettingsStore::shared()->plus(QStringLiteral("advertLineCount"));
    else if (change == "fewer")
        SettingsStore::shared()->minus(QStringLiteral("advertLineCount"));
    else
        model.setAdvertFile("file:///tmp/b.png");

    QCOMPARE(model.scroll(), scrollAfter);
    const int blockRows = !model.displayAdvert() ? 0 : model.advertLineCount() + 1;
    QCOMPARE(model.rowCount(), 4 + blockRows);
}

QTEST_GUILESS_MAIN(TestAdvertBlock)
#include "tst_advertblock.moc"
