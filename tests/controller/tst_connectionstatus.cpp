/*
 * Checks the message, status line and busy flag a Controller shows as its network and server
 * connection change. The controller gets its interfaces from a function each test passes in, so no
 * test depends on the machine's own network. The tests then call connected() and disconnected()
 * themselves and read the properties, the signals, the log and the timer that paces the checks.
 * Settings go to a store renewed before each test, which the pin test relies on when it builds a
 * second controller.
 */
#include "controller/controller.h"
#include "isolatedsettings.h"
#include "logcapture.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// Builds one interface as the controller would be given it; the flags are independent, so a test
// can make one that is running but not up.
NetworkInterfaceInfo interface(bool up, bool running, bool loopBack, QList<QHostAddress> addresses)
{
    NetworkInterfaceInfo info;
    info.up = up;
    info.running = running;
    info.loopBack = loopBack;
    info.addresses = std::move(addresses);
    return info;
}

// Whether the controller will look at the network again.
bool checksArePaced(const Controller &controller)
{
    // The timer is found by its object name, which must match the one the controller gives it. A
    // timer that is not found counts as no checks, so tests that expect false here also expect
    // true at another point.
    const auto *timer = controller.findChild<QTimer *>(QStringLiteral("statusTimer"));
    return timer && timer->isActive();
}

const QString kNoNetworkMessage =
    QStringLiteral("Cet appareil n'est connecté à aucun réseau.\nVeuillez le connecter.");

} // namespace

// Lets the list travel through a test table: addColumn and QFETCH need its type known to the
// meta-type system.
Q_DECLARE_METATYPE(NetworkInterfaceList)

class TestConnectionStatus : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void statusNamesTheProjectVersion();
    void statusFollowsInterfaces_data();
    void statusFollowsInterfaces();
    void connectedStopsTheChecks();
    void disconnectedTextIsNotShown();
    void everyCheckSignalsInOrder();
    void checksRepeatWhileDisconnected();
    void pinsToTheConnectedServer();

private:
    std::unique_ptr<IsolatedSettings> m_settings;
};

void TestConnectionStatus::init()
{
    // Runs before every test and every row of a table. The _data slots run ahead of it, so they
    // must not count on a fresh store.
    m_settings = std::make_unique<IsolatedSettings>();
}

// The other tests build their expected texts on versionText().
void TestConnectionStatus::statusNamesTheProjectVersion()
{
    // The macro has to expand to a string literal, as it is joined to "v" by the compiler.
    QCOMPARE(Controller::versionText(), QStringLiteral("v" KOLVEN_PROJECT_VERSION));
}

void TestConnectionStatus::statusFollowsInterfaces_data()
{
    QTest::addColumn<NetworkInterfaceList>("interfaces");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("busy");

    const QHostAddress lan("192.168.10.5");
    const QString waiting =
        Controller::versionText() + QStringLiteral(" | En attente de KOLVEN...");
    const QString noNetwork = Controller::versionText() + QStringLiteral(" | Aucun réseau détecté");

    QTest::newRow("no interface") << NetworkInterfaceList() << kNoNetworkMessage << noNetwork
                                  << false;
    QTest::newRow("loopback only")
        << NetworkInterfaceList{interface(true, true, true, {QHostAddress("127.0.0.1")})}
        << kNoNetworkMessage << noNetwork << false;
    QTest::newRow("IPv6 only") << NetworkInterfaceList{interface(true, true, false,
                                                                 {QHostAddress("fe80::1")})}
                               << kNoNetworkMessage << noNetwork << false;
    QTest::newRow("null IPv4 only")
        << NetworkInterfaceList{interface(true, true, false, {QHostAddress("0.0.0.0")})}
        << kNoNetworkMessage << noNetwork << false;
    QTest::newRow("down and not running")
        << NetworkInterfaceList{interface(false, false, false, {lan})} << kNoNetworkMessage
        << noNetwork << false;
    // This row and the next have one flag each, which shows that either is enough; the row above
    // them has neither.
    QTest::newRow("up is enough") << NetworkInterfaceList{interface(true, false, false, {lan})}
                                  << "Connecté au réseau\nIP: 192.168.10.5\nEn attente de KOLVEN..."
                                  << waiting << true;
    QTest::newRow("running is enough")
        << NetworkInterfaceList{interface(false, true, false, {lan})}
        << "Connecté au réseau\nIP: 192.168.10.5\nEn attente de KOLVEN..." << waiting << true;
    QTest::newRow("two addresses in interface order")
        << NetworkInterfaceList{interface(true, true, true, {QHostAddress("127.0.0.1")}),
                                interface(true, true, false,
                                          {QHostAddress("fe80::2"), QHostAddress("10.1.2.3")}),
                                interface(true, true, false, {lan})}
        << "Connecté au réseau\nIP: 10.1.2.3,192.168.10.5\nEn attente de KOLVEN..." << waiting
        << true;
}

void TestConnectionStatus::statusFollowsInterfaces()
{
    QFETCH(NetworkInterfaceList, interfaces);
    QFETCH(QString, message);
    QFETCH(QString, status);
    QFETCH(bool, busy);

    // The expected texts are there as soon as the constructor returns: no event loop has run, so
    // the first check cannot be left to the timer.
    Controller controller(nullptr, [interfaces] { return interfaces; });
    QCOMPARE(controller.message(), message);
    QCOMPARE(controller.status(), status);
    QCOMPARE(controller.busy(), busy);
    // Holds for every row, with a network or without: the checks go on until a server connects.
    QVERIFY(checksArePaced(controller));
}

void TestConnectionStatus::connectedStopsTheChecks()
{
    int checks = 0;
    Controller controller(nullptr, [&checks] {
        ++checks;
        return NetworkInterfaceList{interface(true, true, false, {QHostAddress("10.0.0.2")})};
    });
    QVERIFY(controller.busy());
    // Started after the controller is built, so that the exact list below holds only what
    // connecting and disconnecting log.
    LogCapture capture;
    controller.connected();
    QCOMPARE(capture.messages(), QStringList{"Connected to KOLVEN"});
    QCOMPARE(controller.message(), QString());
    QCOMPARE(controller.status(),
             Controller::versionText() + QStringLiteral(" | Connecté au serveur KOLVEN"));
    QCOMPARE(controller.busy(), false);
    QVERIFY(!checksArePaced(controller));
    // Still the one check made by the constructor: connecting does not look at the network.
    QCOMPARE(checks, 1);

    controller.disconnected(QString());
    QCOMPARE(capture.messages(), (QStringList{"Connected to KOLVEN", "Disconnected from KOLVEN"}));
    QVERIFY(controller.busy());
    QVERIFY(checksArePaced(controller));
    // Losing the server looks at once, without waiting for the timer, so the count goes from 1 to
    // 2.
    QCOMPARE(checks, 2);
}

void TestConnectionStatus::disconnectedTextIsNotShown()
{
    const auto lan = [] {
        return NetworkInterfaceList{interface(true, true, false, {QHostAddress("10.0.0.2")})};
    };
    // One controller is connected and then disconnected with a text, the other is disconnected
    // with no text and was never connected. Both must show the same, so neither the text nor the
    // earlier connection leaves a trace.
    Controller withText(nullptr, lan);
    Controller withoutText(nullptr, lan);
    withText.connected();
    withText.disconnected(QStringLiteral("Déconnecté de KOLVEN serveur"));
    withoutText.disconnected(QString());
    QCOMPARE(withText.message(), withoutText.message());
    QCOMPARE(withText.status(), withoutText.status());
    QCOMPARE(withText.busy(), withoutText.busy());
}

void TestConnectionStatus::everyCheckSignalsInOrder()
{
    Controller controller(nullptr, [] { return NetworkInterfaceList(); });
    QStringList order;
    // Connected after the constructor, so its own first signals are not in the list. The
    // connections are direct, which makes the list the order of emission.
    connect(&controller, &Controller::messageChanged, this, [&] { order << "message"; });
    connect(&controller, &Controller::statusChanged, this, [&] { order << "status"; });
    connect(&controller, &Controller::busyChanged, this, [&] { order << "busy"; });
    // Nothing changed, and still all three are signalled.
    controller.disconnected(QString());
    QCOMPARE(order, (QStringList{"message", "status", "busy"}));
    controller.connected();
    // Three signals from disconnected() and three from connected(); mid(3) below skips the first
    // group.
    QCOMPARE(order.size(), 6);
    QCOMPARE(order.mid(3), (QStringList{"message", "status", "busy"}));
}

void TestConnectionStatus::checksRepeatWhileDisconnected()
{
    // A cable plugged in is noticed at the next check.
    NetworkInterfaceList current;
    Controller controller(nullptr, [&current] { return current; });
    QCOMPARE(controller.busy(), false);
    QSignalSpy busySpy(&controller, &Controller::busyChanged);
    // Changed before the event loop runs. A check signals busyChanged even when nothing changed,
    // so a later change could let the wait end on a check that still saw no network.
    current = {interface(true, true, false, {QHostAddress("10.0.0.9")})};
    QVERIFY(busySpy.wait(5000));
    QCOMPARE(controller.busy(), true);
    QVERIFY(controller.message().contains(QStringLiteral("IP: 10.0.0.9\n")));
}

void TestConnectionStatus::pinsToTheConnectedServer()
{
    const auto lan = [] {
        return NetworkInterfaceList{interface(true, true, false, {QHostAddress("10.0.0.2")})};
    };
    Controller controller(nullptr, lan);
    QSignalSpy pinSpy(&controller, &Controller::pinnedServerChanged);
    QSignalSpy serverSpy(&controller, &Controller::connectedServerChanged);
    LogCapture capture;

    // Nothing to pin to while no server is connected.
    controller.pinToConnectedServer();
    QCOMPARE(controller.pinnedServer(), QString());
    QCOMPARE(capture.messages(QtWarningMsg),
             QStringList{"No results server is connected: nothing to pin to"});

    controller.connected(QStringLiteral("10.0.0.7"));
    QCOMPARE(controller.connectedServer(), QStringLiteral("10.0.0.7"));
    QCOMPARE(serverSpy.count(), 1);
    controller.pinToConnectedServer();
    QCOMPARE(controller.pinnedServer(), QStringLiteral("10.0.0.7"));
    QCOMPARE(pinSpy.count(), 1);
    QCOMPARE(QSettings().value("pinnedServer").toString(), QStringLiteral("10.0.0.7"));
    // The pin comes last on the status line, after the state of the connection, and keeps that
    // place below when the state changes.
    QCOMPARE(controller.status(),
             Controller::versionText() +
                 QStringLiteral(" | Connecté au serveur KOLVEN | Épinglé au serveur 10.0.0.7"));

    // The pin outlives the connection, and the status line still says so.
    controller.disconnected(QString());
    QCOMPARE(controller.connectedServer(), QString());
    QCOMPARE(controller.status(),
             Controller::versionText() +
                 QStringLiteral(" | En attente de KOLVEN... | Épinglé au serveur 10.0.0.7"));
    QVERIFY(checksArePaced(controller));
    {
        // A second controller on the same store stands for the next start: it must have the pin
        // from its constructor, with no server connected.
        Controller restarted(nullptr, lan);
        QCOMPARE(restarted.pinnedServer(), QStringLiteral("10.0.0.7"));
        QVERIFY(restarted.status().endsWith(QStringLiteral(" | Épinglé au serveur 10.0.0.7")));
    }

    controller.unpin();
    QCOMPARE(controller.pinnedServer(), QString());
    // The count was 1 after pinning; clearing the pin signals once more.
    QCOMPARE(pinSpy.count(), 2);
    QCOMPARE(controller.status(),
             Controller::versionText() + QStringLiteral(" | En attente de KOLVEN..."));

    // No host is that long: refused, nothing changes.
    capture.clear();
    // 256 characters, one more than a pin may have. The refusal leaves the signal count at 2 and
    // logs one warning.
    controller.setPinnedServer(QString(256, QLatin1Char('h')));
    QCOMPARE(controller.pinnedServer(), QString());
    QCOMPARE(pinSpy.count(), 2);
    QCOMPARE(capture.messages(QtWarningMsg).size(), 1);
}

QTEST_GUILESS_MAIN(TestConnectionStatus)
#include "tst_connectionstatus.moc"
