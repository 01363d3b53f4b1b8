/*
 * Tests a UDP discovery listener against real sockets on ports 5433 and 5434. Announcers send
 * datagrams to these ports, the listener on its worker thread turns them into hello signals, and a
 * probe queues those over to the test's thread, where a spy records them. The waits must run the
 * event loop, because queued signals reach the spy only there. Log output is checked as well,
 * since binding attempts, port fallback and pinning show themselves in it. The tests use fixed
 * ports, so they need those ports free on the machine.
 */
#include "announcer.h"
#include "link/hellolistener.h"
#include "link/serverpin.h"
#include "link/workerthread.h"
#include "logcapture.h"

#include <QtTest>

namespace {

const QString kBinding = QStringLiteral("Hello Listener: Binding to socket");
// The two spaces before the port number belong to the expected text, as the warnings are compared
// whole.
const QString kCannotBind5433 = QStringLiteral("Cannot init udp socket on port  5433");
const QString kCannotBind5434 = QStringLiteral("Cannot init udp socket on port  5434");

// Takes a discovery port the way another program would, without sharing it.
class PortBlocker
{
public:
    explicit PortBlocker(quint16 port)
    {
        m_bound = m_socket.bind(QHostAddress::Any, port, QUdpSocket::DontShareAddress);
    }
    // Tells how the constructor's bind went and stays true after release(). Tests check it first,
    // since without the block they would prove nothing.
    bool isBound() const { return m_bound; }
    void release() { m_socket.close(); }

private:
    QUdpSocket m_socket;
    bool m_bound = false;
};

// The distinct hosts that the listener reported so far.
QSet<QString> hosts(const QSignalSpy &spy)
{
    QSet<QString> hosts;
    for (const QList<QVariant> &arguments : spy)
        hosts.insert(arguments.at(0).toString());
    return hosts;
}

// Counts repeats from one host, which the set returned by hosts() folds into one.
int countOf(const QSignalSpy &spy, const QString &host)
{
    int count = 0;
    for (const QList<QVariant> &arguments : spy)
        count += arguments.at(0).toString() == host ? 1 : 0;
    return count;
}

} // namespace

// Brings the listener's signal over to the test's thread, queued as in the
// program, so that the spy is only ever touched by one thread.
class HelloProbe : public QObject
{
    Q_OBJECT

public:
    explicit HelloProbe(HelloListener &listener)
    {
        // The spy is a member with an initializer, so it is already recording when this connection
        // is made. The probe lives in the test's thread while the signal comes from the worker's,
        // which makes the delivery queued.
        connect(&listener, &HelloListener::hello, this, &HelloProbe::hello);
    }
    QSignalSpy spy{this, &HelloProbe::hello};

signals:
    void hello(QString host, int port);
};

class TestDiscovery : public QObject
{
    Q_OBJECT

private slots:
    void hearsAnnouncementsOnItsPortOnly();
    void passesOnEveryAnnouncement_data();
    void passesOnEveryAnnouncement();
    void dropsMalformedDatagramAndGoesOn();
    void twoDisplaysOnOnePcBothHearBroadcasts();
    void fallsBackTo5434AndStaysThere();
    void retriesWhileBothPortsAreTaken();
    void followsOnlyThePinnedServer();
};

void TestDiscovery::hearsAnnouncementsOnItsPortOnly()
{
    // Created before the thread, so it catches the listener's first messages and outlives the
    // listener.
    LogCapture log;
    WorkerThread<HelloListener> listenerThread;
    HelloListener &listener = listenerThread.worker();
    HelloProbe probe(listener);
    QSignalSpy &spy = probe.spy;
    Announcer heard(Announcement{QStringLiteral("heard"), 6000}, 5433);
    Announcer unheard(Announcement{QStringLiteral("unheard"), 6001}, 5434);

    // Waiting for three signals rather than one gives the announcer on 5434 time to show up if it
    // were wrongly heard.
    QTRY_VERIFY(spy.count() >= 3);
    QCOMPARE(spy.first(), QList<QVariant>({QStringLiteral("heard"), 6000}));
    QCOMPARE(hosts(spy), QSet<QString>{QStringLiteral("heard")});
    QCOMPARE(log.messages(QtWarningMsg), QStringList());
    QCOMPARE(log.count(kBinding), 1);
}

void TestDiscovery::passesOnEveryAnnouncement_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");

    // Counting comma-separated fields from 0, the host is field 3 and the port field 5; fields
    // after that are ignored.
    QTest::newRow("extra fields") << QByteArray("a,b,c,srv,e,6000,f,g") << "srv" << 6000;
    QTest::newRow("empty host") << QByteArray("a,b,c,,e,6000") << "" << 6000;
    QTest::newRow("zero byte ends the text")
        << QByteArray("a,b,c,srv,e,6000\0junk,,", 23) << "srv" << 6000;
    // 70000 is above 65535, so the port has to travel as an int; squeezed into 16 bits it would
    // arrive as 4464.
    QTest::newRow("port beyond TCP unchanged") << QByteArray("a,b,c,srv,e,70000") << "srv" << 70000;
}

void TestDiscovery::passesOnEveryAnnouncement()
{
    QFETCH(QByteArray, datagram);

    WorkerThread<HelloListener> listenerThread;
    HelloListener &listener = listenerThread.worker();
    HelloProbe probe(listener);
    QSignalSpy &spy = probe.spy;
    // The same announcement over and over gives one signal each time.
    Announcer announcer(datagram, 5433);
    QTRY_VERIFY(spy.count() >= 2);
    for (const QList<QVariant> &arguments : spy) {
        QTEST(arguments.at(0).toString(), "host");
        QTEST(arguments.at(1).toInt(), "port");
    }
}

void TestDiscovery::dropsMalformedDatagramAndGoesOn()
{
    WorkerThread<HelloListener> listenerThread;
    HelloListener &listener = listenerThread.worker();
    HelloProbe probe(listener);
    QSignalSpy &spy = probe.spy;
    // Each of the three bad datagrams fails differently: no sixth field, a sixth field that is no
    // number, and a zero byte that cuts the text to "a,b,c,cut", which has four fields. The
    // explicit length 17 keeps the bytes after the zero in the datagram.
    Announcer fiveFields("a,b,c,five,e", 5433);
    Announcer notAPort("a,b,c,word,e,port", 5433);
    Announcer zeroByteCut(QByteArray("a,b,c,cut\0,e,6000", 17), 5433);
    Announcer good(Announcement{QStringLiteral("good"), 6000}, 5433);

    QTRY_VERIFY(spy.count() >= 3);
    QCOMPARE(hosts(spy), QSet<QString>{QStringLiteral("good")});
}

// Two copies of the program on one PC share the announcement port: a
// broadcast reaches both (loopback's broadcast address stands in for the
// hall network's).
void TestDiscovery::twoDisplaysOnOnePcBothHearBroadcasts()
{
    LogCapture log;
    WorkerThread<HelloListener> firstThread;
    HelloProbe first(firstThread.worker());
    // The second listener starts only after the first has logged its binding, so the two do not
    // race at startup.
    QTRY_COMPARE(log.count(kBinding), 1);
    WorkerThread<HelloListener> secondThread;
    HelloProbe second(secondThread.worker());
    Announcer broadcast(Announcement{QStringLiteral("both"), 6000}, 5433,
                        QHostAddress(QStringLiteral("127.255.255.255")));

    QTRY_VERIFY(first.spy.count() >= 2 && second.spy.count() >= 2);
    QCOMPARE(hosts(first.spy), QSet<QString>{QStringLiteral("both")});
    QCOMPARE(hosts(second.spy), QSet<QString>{QStringLiteral("both")});
    QCOMPARE(log.messages(QtWarningMsg), QStringList());
}

void TestDiscovery::fallsBackTo5434AndStaysThere()
{
    LogCapture log;
    PortBlocker blocker(5433);
    QVERIFY(blocker.isBound());
    WorkerThread<HelloListener> listenerThread;
    HelloListener &listener = listenerThread.worker();
    HelloProbe probe(listener);
    QSignalSpy &spy = probe.spy;
    {
        // The inner scope ends this announcer before the second half, which then has only "still"
        // and "moved" on the air.
        Announcer onFallback(Announcement{QStringLiteral("fallback"), 6000}, 5434);
        QTRY_VERIFY(spy.count() >= 1);
    }
    QCOMPARE(log.messages(QtWarningMsg), QStringList{kCannotBind5433});

    // Once 5433 is free again the listener does not move back.
    blocker.release();
    Announcer onFallback(Announcement{QStringLiteral("still"), 6000}, 5434);
    Announcer onFreedPort(Announcement{QStringLiteral("moved"), 6000}, 5433);
    // Counts "still" alone, because leftover "fallback" signals may yet arrive. Three of them give
    // "moved" time to appear.
    QTRY_VERIFY(countOf(spy, QStringLiteral("still")) >= 3);
    QVERIFY(!hosts(spy).contains(QStringLiteral("moved")));
    QCOMPARE(log.messages(QtWarningMsg), QStringList{kCannotBind5433});
    // Trying 5433 and then 5434 is one attempt with one binding line, so a second line would mean
    // that the listener had bound anew.
    QCOMPARE(log.count(kBinding), 1);
}

void TestDiscovery::retriesWhileBothPortsAreTaken()
{
    LogCapture log;
    auto first = std::make_unique<PortBlocker>(5433);
    auto second = std::make_unique<PortBlocker>(5434);
    QVERIFY(first->isBound() && second->isBound());
    // Short enough for several attempts to fit into the time that QTRY_VERIFY waits.
    const int retryMs = 50;
    WorkerThread<HelloListener> listenerThread(Announcement::kPort, Announcement::kFallbackPort,
                                               retryMs);
    HelloListener &listener = listenerThread.worker();
    HelloProbe probe(listener);
    QSignalSpy &spy = probe.spy;

    // Two warnings at each attempt, in this order.
    QTRY_VERIFY(log.count(kBinding) >= 3);
    first.reset();
    second.reset();
    // An attempt may be under way while the ports are freed: it may end on
    // either of them.
    Announcer on5433("a,b,c,found,e,6000", 5433);
    Announcer on5434("a,b,c,found,e,6000", 5434);
    QTRY_VERIFY(spy.count() >= 1);
    // Both announcers send the same datagram, so the result does not depend on which port was won.
    QCOMPARE(spy.first(), QList<QVariant>({QStringLiteral("found"), 6000}));

    const QStringList warnings = log.messages(QtWarningMsg);
    // A third binding line means that two attempts have failed on both ports, which makes 2 x 2 =
    // 4 warnings.
    QVERIFY(warnings.size() >= 4);
    // Even positions name 5433 and odd ones 5434. The count itself may be odd, as the last attempt
    // can fail on 5433 and then get the freed 5434.
    for (int i = 0; i < warnings.size(); ++i)
        QCOMPARE(warnings.at(i), i % 2 == 0 ? kCannotBind5433 : kCannotBind5434);
}

void TestDiscovery::followsOnlyThePinnedServer()
{
    const QString ignoredLine =
        QStringLiteral("Pinned to \"10.0.0.7\" - ignoring the announcements of \"10.0.0.66\"");
    LogCapture log;
    WorkerThread<HelloListener> listenerThread;
    HelloListener &listener = listenerThread.worker();
    // The pin hears each announcement before the probe that counts them.
    ServerPin pin;
    pin.setPinnedHost(QStringLiteral("10.0.0.7"));
    // Connected before the probe, so once the probe has counted three intruder announcements, the
    // pin has already handled them and the log check below covers them all.
    connect(&listener, &HelloListener::hello, &pin, &ServerPin::announced);
    HelloProbe heard(listener);
    QSignalSpy followed(&pin, &ServerPin::hello);
    Announcer intruder("KOLVEN,a,b,10.0.0.66,c,6000", 5433);
    Announcer pinned("KOLVEN,a,b,10.0.0.7,c,6001", 5433);

    QTRY_VERIFY(countOf(heard.spy, QStringLiteral("10.0.0.66")) >= 3 && followed.count() >= 2);
    QCOMPARE(hosts(followed), QSet<QString>{QStringLiteral("10.0.0.7")});
    QCOMPARE(followed.first(), QList<QVariant>({QStringLiteral("10.0.0.7"), 6001}));
    // One line for the intruder, however often it announces itself.
    QCOMPARE(log.count(ignoredLine), 1);

    // Unpinned, every announcement is followed again.
    pin.setPinnedHost(QString());
    // Drops the signals recorded while pinned, so that the next wait sees only what came after
    // unpinning.
    followed.clear();
    QTRY_VERIFY(hosts(followed).contains(QStringLiteral("10.0.0.66")));
    QCOMPARE(log.count(ignoredLine), 1);
}

QTEST_GUILESS_MAIN(TestDiscovery)
#include "tst_discovery.moc"
