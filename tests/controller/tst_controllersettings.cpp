#include "controller/controller.h"
#include "isolatedsettings.h"

#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

namespace {

NetworkInterfaceList noInterfaces()
{
    return {};
}

// The signal of a property, found by its name.
QMetaMethod notifySignal(const QObject &object, const char *property)
{
    const QMetaObject *meta = object.metaObject();
    return meta->property(meta->indexOfProperty(property)).notifySignal();
}

} // namespace

class TestControllerSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void emptyStoreGivesDefaults();
    void setterStoresAndNotifies_data();
    void setterStoresAndNotifies();
    void steps_data();
    void steps();
    void valuesSurviveNewInstance();
    void quitOnlyAsksToQuit();

private:
    std::unique_ptr<IsolatedSettings> m_settings;
};

void TestControllerSettings::init()
{
    m_settings = std::make_unique<IsolatedSettings>();
}

void TestControllerSettings::emptyStoreGivesDefaults()
{
    Controller controller(nullptr, noInterfaces);
    QCOMPARE(controller.fontRatio(), 90);
    QCOMPARE(controller.speed(), 700);
    QCOMPARE(controller.marquee(),
             QStringLiteral("Retrouvez les résultats en direct sur internet à l'adresse: "
                            "resultats.kolven.fr"));
    QCOMPARE(controller.displayMarquee(), true);
    QCOMPARE(controller.positionChecked(), true);
    QCOMPARE(controller.progressChecked(), true);
    QCOMPARE(controller.trendChecked(), true);
    QCOMPARE(controller.clubChecked(), false);
    QCOMPARE(controller.pinnedServer(), QString());
    // Reading the store writes nothing back.
    QVERIFY(QSettings().allKeys().isEmpty());
}

void TestControllerSettings::setterStoresAndNotifies_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("changed");
    QTest::addColumn<QVariant>("unchanged");

    QTest::newRow("marquee") << QByteArray("setMarquee(QString)") << QByteArray("marquee")
                             << QVariant("Pause déjeuner")
                             << QVariant(Controller::defaultMarquee());
    QTest::newRow("empty marquee")
        << QByteArray("setMarquee(QString)") << QByteArray("marquee") << QVariant(QString(""))
        << QVariant(Controller::defaultMarquee());
    QTest::newRow("displayMarquee")
        << QByteArray("setDisplayMarquee(bool)") << QByteArray("displayMarquee") << QVariant(false)
        << QVariant(true);
    QTest::newRow("positionChecked")
        << QByteArray("setPositionChecked(bool)") << QByteArray("positionChecked")
        << QVariant(false) << QVariant(true);
    QTest::newRow("progressChecked")
        << QByteArray("setProgressChecked(bool)") << QByteArray("progressChecked")
        << QVariant(false) << QVariant(true);
    QTest::newRow("trendChecked") << QByteArray("setTrendChecked(bool)")
                                  << QByteArray("trendChecked") << QVariant(false)
                                  << QVariant(true);
    QTest::newRow("fullScreen") << QByteArray("setFullScreen(bool)") << QByteArray("fullScreen")
                                << QVariant(true) << QVariant(false);
    QTest::newRow("clubChecked") << QByteArray("setClubChecked(bool)") << QByteArray("clubChecked")
                                 << QVariant(true) << QVariant(false);
    QTest::newRow("pinnedServer") << QByteArray("setPinnedServer(QString)")
                                  << QByteArray("pinnedServer") << QVariant("192.168.1.10")
                                  << QVariant(QString(""));
}

void TestControllerSettings::setterStoresAndNotifies()
{
    QFETCH(QByteArray, slot);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, changed);
    QFETCH(QVariant, unchanged);

    Controller controller(nullptr, noInterfaces);
    const QMetaMethod method =
        controller.metaObject()->method(controller.metaObject()->indexOfSlot(slot));
    QVERIFY(method.isValid());
    QSignalSpy spy(&controller, notifySignal(controller, property));
    const auto call = [&](const QVariant &value) {
        if (value.userType() == QMetaType::Bool)
            method.invoke(&controller, Q_ARG(bool, value.toBool()));
        else
            method.invoke(&controller, Q_ARG(QString, value.toString()));
    };

    call(unchanged);
    QCOMPARE(spy.count(), 0);
    QVERIFY(!QSettings().contains(property));

    call(changed);
    QCOMPARE(controller.property(property), changed);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first(), changed);
    QCOMPARE(QSettings().value(property).toString(), changed.toString());

    call(changed);
    QCOMPARE(spy.count(), 1);
}

void TestControllerSettings::steps_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<int>("expected");

    QTest::newRow("font down") << QByteArray("fontRatio") << 90 << QByteArray("decFontRatio") << 85;
    QTest::newRow("font up") << QByteArray("fontRatio") << 90 << QByteArray("incFontRatio") << 95;
    QTest::newRow("font down at 30")
        << QByteArray("fontRatio") << 30 << QByteArray("decFontRatio") << 30;
    QTest::newRow("font up at 100")
        << QByteArray("fontRatio") << 100 << QByteArray("incFontRatio") << 100;
    QTest::newRow("speed down") << QByteArray("speed") << 700 << QByteArray("decSpeed") << 690;
    QTest::newRow("speed up") << QByteArray("speed") << 700 << QByteArray("incSpeed") << 710;
    QTest::newRow("speed down at 100")
        << QByteArray("speed") << 100 << QByteArray("decSpeed") << 100;
    QTest::newRow("speed up at 2000")
        << QByteArray("speed") << 2000 << QByteArray("incSpeed") << 2000;
    QTest::newRow("speed up to 2000")
        << QByteArray("speed") << 1990 << QByteArray("incSpeed") << 2000;
    QTest::newRow("margin up") << QByteArray("screenMargin") << 0 << QByteArray("incScreenMargin")
                               << 1;
    QTest::newRow("margin down at 0")
        << QByteArray("screenMargin") << 0 << QByteArray("decScreenMargin") << 0;
    QTest::newRow("margin up at 5")
        << QByteArray("screenMargin") << 5 << QByteArray("incScreenMargin") << 5;
}

void TestControllerSettings::steps()
{
    QFETCH(QByteArray, property);
    QFETCH(int, stored);
    QFETCH(QByteArray, slot);
    QFETCH(int, expected);

    QSettings().setValue(property, stored);
    Controller controller(nullptr, noInterfaces);
    QSettings().remove(property);
    QSignalSpy spy(&controller, notifySignal(controller, property));

    QVERIFY(QMetaObject::invokeMethod(&controller, slot.constData()));

    QCOMPARE(controller.property(property).toInt(), expected);
    const bool changed = expected != stored;
    QCOMPARE(spy.count(), changed ? 1 : 0);
    QCOMPARE(QSettings().contains(property), changed);
    if (changed) {
        QCOMPARE(spy.first().first().toInt(), expected);
        QCOMPARE(QSettings().value(property).toInt(), expected);
    }
}

void TestControllerSettings::valuesSurviveNewInstance()
{
    {
        Controller controller(nullptr, noInterfaces);
        controller.incFontRatio();
        controller.decSpeed();
        controller.setMarquee(QString());
        controller.setDisplayMarquee(false);
        controller.setClubChecked(true);
        controller.setTrendChecked(false);
    }
    Controller controller(nullptr, noInterfaces);
    QCOMPARE(controller.fontRatio(), 95);
    QCOMPARE(controller.speed(), 690);
    // An empty marquee chosen by the operator stays empty.
    QCOMPARE(controller.marquee(), QString());
    QCOMPARE(controller.displayMarquee(), false);
    QCOMPARE(controller.clubChecked(), true);
    QCOMPARE(controller.trendChecked(), false);
    QCOMPARE(controller.positionChecked(), true);
}

void TestControllerSettings::quitOnlyAsksToQuit()
{
    Controller controller(nullptr, noInterfaces);
    QSignalSpy spy(&controller, &Controller::needToQuit);
    controller.quit();
    controller.quit();
    QCOMPARE(spy.count(), 2);
    QVERIFY(QSettings().allKeys().isEmpty());
}

QTEST_GUILESS_MAIN(TestControllerSettings)
#include "tst_controllersettings.moc"
