#include "app/screenawake.h"
#include "isolatedsettings.h"
#include "logcapture.h"
#include "privatesessionbus.h"
#include "standininhibitors.h"

#include <QtTest>

#include <memory>

// What the display asks of the desktop session so that the screen stays on:
// both idle inhibitors on D-Bus asked at start, released when the organiser
// turns it off and at the end, with the cookies they gave. Against stand-ins
// on a bus of the test's own, on a platform without X.
class TestScreenAwake : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void heldAndReleased_data();
    void heldAndReleased();
    void turnedOffBeforeTheAnswer();
    void nothingKeepsTheScreenOn();
    void serviceThatComesBackIsAskedAgain();

private:
    QDBusConnection connectToBus();

    IsolatedSettings m_settings;
    std::unique_ptr<PrivateSessionBus> m_bus;
    std::unique_ptr<StandInInhibitors> m_standIns;
    int m_connections = 0;
};

using Call = StandInInhibitors::Call;
static const QString &kFreedesktop = StandInInhibitors::kFreedesktop;
static const QString &kGnome = StandInInhibitors::kGnome;

static const char *releaseMethod(const QString &service)
{
    return service == kGnome ? "Uninhibit" : "UnInhibit";
}

void TestScreenAwake::init()
{
    m_bus = std::make_unique<PrivateSessionBus>();
    QVERIFY2(!m_bus->address().isEmpty(), "no dbus-daemon");
    m_standIns = std::make_unique<StandInInhibitors>(m_bus->address());
}

void TestScreenAwake::cleanup()
{
    m_standIns.reset();
    m_bus.reset();
}

// The program's own connection, apart from the stand-ins'.
QDBusConnection TestScreenAwake::connectToBus()
{
    return QDBusConnection::connectToBus(m_bus->address(),
                                         QStringLiteral("display-%1").arg(++m_connections));
}

void TestScreenAwake::heldAndReleased_data()
{
    QTest::addColumn<QStringList>("services");
    QTest::newRow("both") << QStringList{kFreedesktop, kGnome};
    QTest::newRow("freedesktop only") << QStringList{kFreedesktop};
    QTest::newRow("GNOME only") << QStringList{kGnome};
}

void TestScreenAwake::heldAndReleased()
{
    QFETCH(QStringList, services);
    for (const QString &service : services)
        QVERIFY(m_standIns->serve(service));
    LogCapture log;
    auto awake = std::make_unique<ScreenAwake>(connectToBus());

    awake->setEnabled(true);
    const QString held = QStringLiteral("The screen is kept on by ") + services.join(", ");
    QTRY_COMPARE(log.count(held, QtDebugMsg), 1);
    QList<quint32> cookies;
    for (const QString &service : services) {
        const QList<Call> inhibits = m_standIns->calls(service, QStringLiteral("Inhibit"));
        QCOMPARE(inhibits.size(), 1);
        const QVariantList arguments = inhibits.first().arguments;
        QCOMPARE(arguments.first().toString(), QCoreApplication::applicationName());
        // The application, no window, a reason, and the idle flag.
        if (service == kGnome) {
            QCOMPARE(arguments.at(1).toUInt(), 0u);
            QCOMPARE(arguments.at(3).toUInt(), 8u);
        }
        QVERIFY(!arguments.at(service == kGnome ? 2 : 1).toString().isEmpty());
        cookies << inhibits.first().cookie;
    }

    // Turned off by the organiser: each hold goes, with its own cookie.
    awake->setEnabled(false);
    for (int i = 0; i < services.size(); ++i) {
        const QString method = QLatin1String(releaseMethod(services[i]));
        QTRY_COMPARE(m_standIns->calls(services[i], method).size(), 1);
        QCOMPARE(m_standIns->calls(services[i], method).first().cookie, cookies[i]);
    }

    // On again, then the end of the program: released before it is gone.
    awake->setEnabled(true);
    for (const QString &service : services)
        QTRY_COMPARE(m_standIns->calls(service, QStringLiteral("Inhibit")).size(), 2);
    awake.reset();
    for (const QString &service : services) {
        const QList<Call> releases =
            m_standIns->calls(service, QLatin1String(releaseMethod(service)));
        QCOMPARE(releases.size(), 2);
        QCOMPARE(releases.last().cookie,
                 m_standIns->calls(service, QStringLiteral("Inhibit")).last().cookie);
    }
    QCOMPARE(log.count(held, QtDebugMsg), 1);
}

// Turned off while the session is still answering: what it grants is given
// back at once.
void TestScreenAwake::turnedOffBeforeTheAnswer()
{
    QVERIFY(m_standIns->serve(kFreedesktop));
    ScreenAwake awake(connectToBus());
    awake.setEnabled(true);
    awake.setEnabled(false);
    QTRY_COMPARE(m_standIns->calls(kFreedesktop, QStringLiteral("UnInhibit")).size(), 1);
    QCOMPARE(m_standIns->calls(kFreedesktop, QStringLiteral("UnInhibit")).first().cookie,
             m_standIns->calls(kFreedesktop, QStringLiteral("Inhibit")).first().cookie);
}

// No session inhibitor and no X server: the log says so, once.
void TestScreenAwake::nothingKeepsTheScreenOn()
{
    LogCapture log;
    ScreenAwake awake(connectToBus());
    awake.setEnabled(true);
    QTRY_COMPARE(log.messages(QtWarningMsg).size(), 1);
    QVERIFY(log.messages(QtWarningMsg).first().startsWith("Nothing keeps the screen on"));
    QVERIFY(m_standIns->calls().isEmpty());
}

// A desktop shell that restarts takes its inhibitions with it: the display
// asks the new one.
void TestScreenAwake::serviceThatComesBackIsAskedAgain()
{
    ScreenAwake awake(connectToBus());
    awake.setEnabled(true);
    QVERIFY(m_standIns->serve(kGnome));
    QTRY_COMPARE(m_standIns->calls(kGnome, QStringLiteral("Inhibit")).size(), 1);
}

QTEST_GUILESS_MAIN(TestScreenAwake)
#include "tst_screenawake.moc"
