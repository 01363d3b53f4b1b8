/*
 * Checks how the Controller's settings pass between its properties and the settings store:
 * defaults, setters, steps and a new start. The tests are mostly tables that name a property and
 * reach it through the meta-object, which works because a property and its key in the store have
 * the same name. Each row gets a store of its own from init(), so a key found there was written by
 * that row. A controller reads the store when it is built, so a value meant to be loaded must be
 * stored before that.
 */
#include "controller/controller.h"
#include "isolatedsettings.h"
#include "model/displaysettings.h"

#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Gives the controllers an empty network, so that the settings tests do not depend on the
// machine's interfaces.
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

    void emptyStoreGivesDefaults_data();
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
    // Replaces the store before every row. The _data slots run earlier than this and must keep to
    // constants and static functions.
    m_settings = std::make_unique<IsolatedSettings>();
}

void TestControllerSettings::emptyStoreGivesDefaults_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("expected");

    using namespace DisplaySettings;
    // The expected values come from the setting definitions, not from numbers written here, so a
    // changed default needs no change in this table.
    for (const IntSetting *setting : {&fontRatio, &speed, &screenMargin})
        QTest::newRow(setting->key) << QByteArray(setting->key) << QVariant(setting->defaultValue);
    for (const BoolSetting *setting : {&displayMarquee, &positionChecked, &progressChecked,
                                       &trendChecked, &clubChecked, &fullScreen, &keepScreenOn})
        QTest::newRow(setting->key) << QByteArray(setting->key) << QVariant(setting->defaultValue);
    // The pin and the marquee have rows of their own: an unset pin reads as an empty string, and
    // the marquee's default comes from the controller.
    QTest::newRow("pinnedServer") << QByteArray(pinnedServer.key) << QVariant(QString());
    QTest::newRow("marquee") << QByteArray("marquee") << QVariant(Controller::defaultMarquee());
}

// Each property takes its own setting's default, and reading writes nothing
// back: a display that was never set follows the defaults of its version.
void TestControllerSettings::emptyStoreGivesDefaults()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, expected);

    Controller controller(nullptr, noInterfaces);
    QCOMPARE(controller.property(property), expected);
    // Looks at the whole store, not just this property's key, so a write by any other setting in
    // the constructor fails the row too.
    QVERIFY(QSettings().allKeys().isEmpty());
}

void TestControllerSettings::setterStoresAndNotifies_data()
{
    // "unchanged" must be the property's default, since the test sets it first on an empty store
    // and expects no effect; "changed" is any other value.
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("changed");
    QTest::addColumn<QVariant>("unchanged");

    // The slot is given in its normalized form, with QString rather than a const reference:
    // indexOfSlot() finds no other spelling.
    QTest::newRow("marquee") << QByteArray("setMarquee(QString)") << QByteArray("marquee")
                             << QVariant("Pause déjeuner")
                             << QVariant(Controller::defaultMarquee());
    // An empty marquee is a value like any other: it differs from the default, so it is stored and
    // signalled.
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
    QTest::newRow("keepScreenOn") << QByteArray("setKeepScreenOn(bool)")
                                  << QByteArray("keepScreenOn") << QVariant(false)
                                  << QVariant(true);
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
    // Stops a row whose slot is misspelt here, before a call that would do nothing.
    QVERIFY(method.isValid());
    QSignalSpy spy(&controller, notifySignal(controller, property));
    // Q_ARG names the argument's type, which has to match the slot's, hence a branch for each of
    // the two types in the table. A row of another type would be passed as a QString.
    const auto call = [&](const QVariant &value) {
        if (value.userType() == QMetaType::Bool)
            method.invoke(&controller, Q_ARG(bool, value.toBool()));
        else
            method.invoke(&controller, Q_ARG(QString, value.toString()));
    };

    call(unchanged);
    QCOMPARE(spy.count(), 0);
    // Setting the value already in use leaves no key behind, so the display goes on following the
    // default.
    QVERIFY(!QSettings().contains(property));

    call(changed);
    QCOMPARE(controller.property(property), changed);
    QCOMPARE(spy.count(), 1);
    // The signal carries the new value as its first argument.
    QCOMPARE(spy.first().first(), changed);
    // Compared as text, since a store may give a switch back as the string "false" rather than a
    // bool.
    QCOMPARE(QSettings().value(property).toString(), changed.toString());

    call(changed);
    // The second call with the same value adds no signal: the count stays at 1.
    QCOMPARE(spy.count(), 1);
}

void TestControllerSettings::steps_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<int>("stored");
    // The operator's "+", or else "-".
    QTest::addColumn<bool>("plus");
    QTest::addColumn<int>("expected");

    QTest::newRow("font down") << QByteArray("fontRatio") << 90 << false << 85;
    QTest::newRow("font up") << QByteArray("fontRatio") << 90 << true << 95;
    QTest::newRow("font down at 30") << QByteArray("fontRatio") << 30 << false << 30;
    QTest::newRow("font up at 100") << QByteArray("fontRatio") << 100 << true << 100;
    // For the speed, plus lowers the number: 700 becomes 690, and minus makes it 710. Its lower
    // bound of 100 therefore stops plus, and 2000 stops minus.
    QTest::newRow("speed plus") << QByteArray("speed") << 700 << true << 690;
    QTest::newRow("speed minus") << QByteArray("speed") << 700 << false << 710;
    QTest::newRow("speed plus at 100") << QByteArray("speed") << 100 << true << 100;
    QTest::newRow("speed minus at 2000") << QByteArray("speed") << 2000 << false << 2000;
    // 1990 plus the step of 10 lands on the bound itself, which is still a change and must be
    // stored and signalled.
    QTest::newRow("speed minus to 2000") << QByteArray("speed") << 1990 << false << 2000;
    QTest::newRow("margin up") << QByteArray("screenMargin") << 0 << true << 1;
    QTest::newRow("margin down at 0") << QByteArray("screenMargin") << 0 << false << 0;
    QTest::newRow("margin up at 5") << QByteArray("screenMargin") << 5 << true << 5;
}

void TestControllerSettings::steps()
{
    QFETCH(QByteArray, property);
    QFETCH(int, stored);
    QFETCH(bool, plus);
    QFETCH(int, expected);

    // The value is stored only for the constructor to read, then removed. A key found at the end
    // was thus written by the step and is not left over from the setup.
    QSettings().setValue(property, stored);
    Controller controller(nullptr, noInterfaces);
    QSettings().remove(property);
    QSignalSpy spy(&controller, notifySignal(controller, property));

    const QString key = QLatin1String(property);
    plus ? controller.settings().plus(key) : controller.settings().minus(key);

    QCOMPARE(controller.property(property).toInt(), expected);
    // At a bound the value stays, for example 30 after "font down at 30"; then there must be no
    // signal and no write.
    const bool changed = expected != stored;
    QCOMPARE(spy.count(), changed ? 1 : 0);
    QCOMPARE(QSettings().contains(property), changed);
    if (changed) {
        QCOMPARE(spy.first().first().toInt(), expected);
        QCOMPARE(QSettings().value(property).toInt(), expected);
    }
}

// What the operator changed is what the next start shows; what was left
// alone stays as it was.
void TestControllerSettings::valuesSurviveNewInstance()
{
    // The order matters: positionChecked must stay last, as it is the one left alone and the
    // checks below reach it with last().
    const QList<QByteArray> properties = {"fontRatio",      "speed",       "marquee",
                                          "displayMarquee", "clubChecked", "trendChecked",
                                          "positionChecked"};
    QVariantList before;
    QVariantList changed;
    {
        // The block ends this controller before the next one is built, so anything it writes on
        // its way out is in the store by then.
        Controller controller(nullptr, noInterfaces);
        for (const QByteArray &property : properties)
            before << controller.property(property);
        controller.settings().plus(QStringLiteral("fontRatio"));
        controller.settings().plus(QStringLiteral("speed"));
        // An empty marquee chosen by the operator stays empty.
        controller.setMarquee(QString());
        controller.setDisplayMarquee(!controller.displayMarquee());
        controller.setClubChecked(!controller.clubChecked());
        controller.setTrendChecked(!controller.trendChecked());
        for (const QByteArray &property : properties)
            changed << controller.property(property);
    }
    // Stops short of the last entry. A property that did not move from its default would read the
    // same after a restart even if it had not been stored, and so prove nothing.
    for (int i = 0; i + 1 < properties.size(); ++i)
        QVERIFY2(changed.at(i) != before.at(i), properties.at(i).constData());
    QCOMPARE(changed.at(properties.indexOf("marquee")), QVariant(QString()));
    QCOMPARE(changed.last(), before.last()); // positionChecked, left alone

    Controller controller(nullptr, noInterfaces);
    // Compares all seven, so a changed value written under another one's key would show as well.
    for (int i = 0; i < properties.size(); ++i)
        QCOMPARE(controller.property(properties.at(i)), changed.at(i));
}

void TestControllerSettings::quitOnlyAsksToQuit()
{
    Controller controller(nullptr, noInterfaces);
    QSignalSpy spy(&controller, &Controller::needToQuit);
    controller.quit();
    controller.quit();
    // Two calls give two signals, neither merged nor held back, and the test goes on running:
    // quit() leaves the ending to whoever listens.
    QCOMPARE(spy.count(), 2);
    QVERIFY(QSettings().allKeys().isEmpty());
}

QTEST_GUILESS_MAIN(TestControllerSettings)
#include "tst_controllersettings.moc"
