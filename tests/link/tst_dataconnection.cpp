/*
 * Drives a SocketAdapter running in its own thread against servers on loopback, and checks the
 * signals it sends and the lines it logs. A test usually makes the server, the adapter's thread
 * and a probe in that order, so that the probe goes first and the server outlives the adapter.
 * connectAdapter() then brings up the connection, the server writes bytes, and the test waits on
 * the probe's spies, whose waits turn this thread's event loop. Other tests put a refusing port, a
 * silent port, a hanging name lookup or a severed link in the way. The last ones look at the
 * mailbox that thins out documents.
 */
#include "adapterprobe.h"
#include "fakeresultsserver.h"
#include "link/documentframer.h"
#include "link/documentmailbox.h"
#include "link/socketadapter.h"
#include "link/workerthread.h"
#include "logcapture.h"
#include "severablelink.h"
#include "silentport.h"
#include "testclock.h"

#include <QSemaphore>
#include <QtTest>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

const QString kLocalHost = QStringLiteral("127.0.0.1");
// Carried by the disconnected signal when an established connection ends, whether the server
// closed it, keep-alive gave it up or close() was called.
const QString kConnectionEnded = QStringLiteral("Déconnecté de KOLVEN serveur");
// A valid document, so that its arrival shows up as one more signal; an invalid one would leave
// only a log line.
const QByteArray kEndMarker = QByteArrayLiteral("{\"end\":true}") + DocumentFramer::kEndOfDocument;

QString attemptFailedText(int port)
{
    return QStringLiteral("Délai dépassé pour se connecter à KOLVEN serveur (hote=127.0.0.1, "
                          "port=%1)")
        .arg(port);
}

// A loopback port on which nothing listens, and nothing can while it exists:
// the port the kernel gave is held by a socket that never listens, so every
// connection to it is refused.
class ClosedPort
{
public:
    // Port 0 lets the kernel choose; bind() without listen() reserves the port, and a connection
    // to it is answered with a reset.
    ClosedPort() { m_holder.bind(QHostAddress(QHostAddress::LocalHost), 0); }
    quint16 port() const { return m_holder.localPort(); }

private:
    QTcpSocket m_holder;
};

// Attempts that end at the time-out end soon; a loopback connection still
// has ample time.
LinkTimings quickToTimeOut()
{
    LinkTimings timings;
    timings.connectTimeout = std::chrono::seconds(1);
    return timings;
}

// No attempt ends at the time-out within a test's patience.
LinkTimings neverTimingOut()
{
    LinkTimings timings;
    // Far beyond the five seconds a spy waits by default, so a failure seen in time cannot come
    // from the time-out.
    timings.connectTimeout = std::chrono::hours(1);
    return timings;
}

// A dead server is given up after three seconds of silence.
LinkTimings quickToGiveUp()
{
    LinkTimings timings;
    // One second of silence before the first probe, then two probes a second apart: 1 + 2 × 1 = 3
    // seconds.
    timings.keepAliveIdle = std::chrono::seconds(1);
    timings.keepAliveInterval = std::chrono::seconds(1);
    timings.keepAliveProbes = 2;
    return timings;
}

QJsonDocument json(const char *text)
{
    return QJsonDocument::fromJson(text);
}

// A name lookup that hangs, as the system's does when no name server
// answers, until the test lets it go.
struct HangingResolver
{
    // Shared with the functions that resolver() returns, so a lookup still blocked can use the
    // semaphore after this object is gone.
    std::shared_ptr<QSemaphore> gate = std::make_shared<QSemaphore>();

    HostLookup::Resolver resolver() const
    {
        // One permit lets one lookup through. The answer is a usable address, so a late one would
        // lead to a real connection if the adapter still acted on it.
        return [gate = gate](const QString &) {
            gate->acquire();
            return QList<QHostAddress>{QHostAddress::LocalHost};
        };
    }
    // Far more permits than the tests start lookups, so that those still blocked can end. The
    // tests declare this object before the adapter's thread, so it goes after the adapter: the
    // adapter's end must not wait for a lookup.
    ~HangingResolver() { gate->release(1000); }
};

// The program's end: a request to close, then the thread must end.
void closeAndWaitForTheThread(WorkerThread<SocketAdapter> &adapterThread, AdapterProbe &probe)
{
    // close() runs in the adapter's thread through its event loop, so the loop is told to quit
    // after closed has come back, not before. The limit of six seconds applies to each of the two
    // waits.
    QMetaObject::invokeMethod(&adapterThread.worker(), &SocketAdapter::close);
    QVERIFY(probe.closedSpy.wait(6000));
    adapterThread.quit();
    QVERIFY(adapterThread.wait(6000));
}

int parsingErrorCount(const LogCapture &log)
{
    int count = 0;
    for (const QString &message : log.messages())
        count += message.startsWith(QLatin1String("Parsing error: ")) ? 1 : 0;
    return count;
}

} // namespace

class TestDataConnection : public QObject
{
    Q_OBJECT

private slots:
    void framingOverTheWire_data();
    void framingOverTheWire();
    void logsReadsOnceASecondAtMost();
    void logsWhatAConnectionReadBeforeItsEnd();
    void mailboxDeliversTenDocumentsASecondAtMost();
    void lastDocumentFollowsValidDocuments();
    void refusedAttemptFailsAtOnce();
    void retriesAfterFailedAttempt();
    void portOutsideTcpRangeFails_data();
    void portOutsideTcpRangeFails();
    void ignoresAnnouncementsWhileConnected();
    void reconnectsAfterServerWentAway();
    void noticesServerThatVanished();
    void forgetsDocumentCutByLostConnection();
    void closeWhileConnected();
    void oversizedDocumentIsDropped();
    void silentPortFailsAtTheTimeout();
    void closeEndsAnAttemptAtOnce_data();
    void closeEndsAnAttemptAtOnce();
    void onlyTheNewestEndpointWaits();
    void hangingLookupFailsAtTheTimeout();
    void hostNameIsLookedUp();
    void burstLeavesOnlyTheNewestDocumentWaiting();

private:
    // Connects a fresh adapter to the server; the test fails if it does not.
    void connectAdapter(SocketAdapter &adapter, AdapterProbe &probe, FakeResultsServer &server);
};

void TestDataConnection::connectAdapter(SocketAdapter &adapter, AdapterProbe &probe,
                                        FakeResultsServer &server)
{
    // Counts from what the spy already holds, so a test can connect a second time, as the
    // reconnecting tests do.
    const int before = probe.connectedSpy.count();
    AdapterProbe::requestConnection(adapter, server.host(), server.port());
    QTRY_COMPARE(probe.connectedSpy.count(), before + 1);
    // connected tells that the adapter's side is up; the server's socket exists after it has
    // accepted, and send() does nothing before that.
    QVERIFY(server.waitForViewer());
    QVERIFY(adapter.isConnected());
}

void TestDataConnection::framingOverTheWire_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QJsonDocument>>("documents");
    QTest::addColumn<int>("parsingErrors");

    using Chunks = QList<QByteArray>;
    using Documents = QList<QJsonDocument>;
    // Eighteen writes of one byte, the last of them 0x04. In these literals a hex escape swallows
    // the hex digits after it, so \x04 must be followed by a character such as { or [, or by the
    // literal's end.
    Chunks bytewise;
    for (char byte : QByteArray("{\"split\":[1,2,3]}\x04"))
        bytewise.append(QByteArray(1, byte));
    QTest::newRow("one document split over many writes")
        << bytewise << Documents{json("{\"split\":[1,2,3]}")} << 0;
    QTest::newRow("several documents in one write, then the rest of the last")
        << Chunks{"{\"a\":1}\x04{\"b\":2}\x04{\"c\"", ":3}\x04"}
        << Documents{json("{\"a\":1}"), json("{\"b\":2}"), json("{\"c\":3}")} << 0;
    QTest::newRow("line feeds dropped, also inside a string")
        << Chunks{"{\n\"a\"\n:\n\"x\ny\"\n}\n\x04"} << Documents{json("{\"a\":\"xy\"}")} << 0;
    QTest::newRow("carriage returns between tokens are white space")
        << Chunks{"{\r\n\"a\": 1\r\n}\r\n\x04"} << Documents{json("{\"a\":1}")} << 0;
    // The expected document is built from values, not parsed, so it does not depend on how the
    // parser treats a raw control character.
    QTest::newRow("carriage return inside a string is kept")
        << Chunks{"{\"a\":\"x\ry\"}\x04"} << Documents{QJsonDocument(QJsonObject{{"a", "x\ry"}})}
        << 0;
    // Between the two end bytes lies an empty document, which is not JSON.
    QTest::newRow("0x04 twice gives one parsing error")
        << Chunks{"{\"a\":1}\x04\x04"} << Documents{json("{\"a\":1}")} << 1;
    QTest::newRow("invalid document, then a valid one")
        << Chunks{"{\"a\":}\x04", "{\"b\":2}\x04"} << Documents{json("{\"b\":2}")} << 1;
}

void TestDataConnection::framingOverTheWire()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QJsonDocument>, documents);

    LogCapture log;
    FakeResultsServer server;
    WorkerThread<SocketAdapter> adapterThread;
    SocketAdapter &adapter = adapterThread.worker();
    AdapterProbe probe(adapter);
    connectAdapter(adapter, probe, server);

    // The end marker tells when everything before it has been handled.
    server.send(chunks + QList<QByteArray>{kEndMarker});
    QTRY_COMPARE(probe.documentSpy.count(), documents.size() + 1);
    QCOMPARE(probe.documents().mid(0, documents.size()), documents);
    // Rows have one invalid document at most: the log names the first parse error of a second, so
    // more would not be counted one by one.
    QTEST(parsingErrorCount(log), "parsingErrors");
}

// A results server may send thousands of documents a second: the reads are
// counted, and logged at once after a quiet second, then once a second at
// most, with the first parse error of each second as the parser tells it.
void TestDataConnection::logsReadsOnceASecondAtMost()
{
    LogCapture log;
    FakeResultsServer server;
    WorkerThread<SocketAdapter> adapterThread;
    SocketAdapter &adapter = adapterThread.worker();
    AdapterProbe probe(adapter);
    connectAdapter(adapter, probe, server);

    // The write holds 9 + 4 + 8 = 21 bytes with the line feed and the end bytes. The invalid
    // document counts among the three documents but sends no signal, hence two.
    server.send(QByteArray("{\"a\":1}\n\x04[,]\x04{\"b\":2}\x04"));
    QTRY_COMPARE(probe.documentSpy.count(), 2);
    QTRY_COMPARE(log.messages().filter(QStringLiteral("Read ")),
                 QStringList{"Read 21 bytes in 1 reads: 3 documents, 1 not JSON"});
    // The offset counts from the start of the invalid document, which itself begins at byte 9 of
    // the write.
    QCOMPARE(log.messages().filter(QStringLiteral("Parsing error")),
             QStringList{"Parsing error:  \"illegal value\"  offset:  2"});

    // A flood in many pieces: a few lines, whose counts add up to it all.
    log.clear();
    QElapsedTimer elapsed;
    elapsed.start();
    constexpr int kPieces = 200;
    constexpr int kDocumentsPerPiece = 20;
    QList<QByteArray> pieces;
    qint64 bytes = 0;
    // Pieces 0, 10 and so on up to 190 open with an invalid document: 20 of the 4000. A valid
    // document takes 8 bytes and the invalid one 4, so the flood is 200 × 160 − 20 × 4 = 31920
    // bytes.
    for (int p = 0; p < kPieces; ++p) {
        QByteArray piece;
        for (int d = 0; d < kDocumentsPerPiece; ++d)
            piece += d == 0 && p % 10 == 0 ? QByteArray("{,}\x04") : QByteArray("{\"n\":1}\x04");
        bytes += piece.size();
        pieces.append(piece);
    }
    server.send(pieces);
    static const QRegularExpression line(
        QStringLiteral("^Read (\\d+) bytes in (\\d+) reads: (\\d+) documents, (\\d+) not JSON$"));
    qint64 total[4] = {};
    const auto sum = [&] {
        // The waiting macro calls this again and again, so the totals start from zero each time;
        // the checks below read those of the last call.
        std::fill(std::begin(total), std::end(total), 0);
        for (const QString &message : log.messages()) {
            const QRegularExpressionMatch match = line.match(message);
            for (int i = 0; match.hasMatch() && i < 4; ++i)
                total[i] += match.captured(i + 1).toLongLong();
        }
        return total[2];
    };
    QTRY_COMPARE_WITH_TIMEOUT(sum(), qint64(kPieces * kDocumentsPerPiece), 10000);
    const qint64 seconds = elapsed.elapsed() / 1000;
    QCOMPARE(total[0], bytes);
    // TCP may join several pieces into one read, so the number of reads is known only as a range.
    QVERIFY(total[1] >= 1 && total[1] <= kPieces);
    QCOMPARE(total[3], qint64(kPieces / 10));
    const int lines = log.messages().filter(line).size();
    // One line at once, one for each full second and one for the second begun: 1.4 s rounds down
    // to 1 and allows three lines.
    QVERIFY2(lines <= seconds + 2,
             qPrintable(QStringLiteral("%1 lines in %2 s").arg(lines).arg(seconds)));
    QVERIFY(parsingErrorCount(log) >= 1 && parsingErrorCount(log) <= lines);
}

// Counts held for the end of the second belong to the connection that made
// them: when it ends first, they are told before its end.
void TestDataConnection::logsWhatAConnectionReadBeforeItsEnd()
{
    LogCapture log;
    FakeResultsServer server;
    WorkerThread<SocketAdapter> adapterThread;
    SocketAdapter &adapter = adapterThread.worker();
    AdapterProbe probe(adapter);
    connectAdapter(adapter, probe, server);

    // Logged at once, and opens the second in which the next counts are held back.
    server.send(QByteArray("[,]\x04"));
    QTRY_COMPARE(parsingErrorCount(log), 1);
    // Within the second the first line opened: held, then the server leaves.
    server.send(QByteArray("{,}\x04{\"n\":1}\x04"));
    // The adapter must have read the second write before the server drops the connection, or there
    // would be no counts to tell.
    QTRY_COMPARE(probe.documentSpy.count(), 1);
    server.dropViewer();
    QVERIFY(probe.disconnectedSpy.wait());

    const QStringList messages = log.messages();
    const int end = messages.indexOf(QStringLiteral("Disconnecting from server"));
    QVERIFY(end >= 0);
    const QStringList beforeEnd = messages.mid(0, end);
    QCOMPARE(parsingErrorCount(log), 2);
    QCOMPARE(beforeEnd.filter(QStringLiteral("Parsing error: ")).size(), 2);
    static const QRegularExpression reads(
        QStringLiteral("^Read \\d+ bytes in \\d+ reads: (\\d+) documents, (\\d+) not JSON$"));
    int documents = 0;
    int notJson = 0;
    for (const QString &message : beforeEnd) {
        const QRegularExpressionMatch match = reads.match(message);
        // A line that does not match has empty captures, which count as 0. The reads add up to 1 +
        // 2 documents, of which 1 + 1 are invalid.
        documents += match.captured(1).toInt();
        notJson += match.captured(2).toInt();
    }
    QCOMPARE(documents, 3);
    QCOMPARE(notJson, 2);
}

void TestDataConnection::lastDocumentFollowsValidDocuments()
{
    LogCapture log;
    FakeResultsServer server;
    WorkerThread<SocketAdapter> adapterThread;
    SocketAdapter &adapter = adapterThread.worker();
    AdapterProbe probe(adapter);
    QVERIFY(adapter.lastDocument().isNull());
    connectAdapter(adapter, probe, server);

    server.sendDocument("{\"n\":1}");
    QTRY_COMPARE(probe.documentSpy.count(), 1);
    QCOMPARE(adapter.lastDocument(), json("{\"n\":1}"));

    server.send(QByteArray("{\"n\":\x04"));
    // The parse error in the log is the sign that the invalid document has been handled, as it
    // sends no signal.
    QTRY_COMPARE(parsingErrorCount(log), 1);
    QCOMPARE(adapter.lastDocument(), json("{\"n\":1}"));

    server.sendDocument("[3]");
    QTRY_COMPARE(probe.documentSpy.count(), 2);
    QCOMPARE(adapter.lastDocument(), json("[3]"));
}

void TestDataConnection::refusedAttemptFailsAtOnce()
{
    LogCapture log;
    // A refusal ends the attempt: it does not wait for the time-out.
    WorkerThread<SocketAdapter> adapterThread(neverTimingOut());
    SocketAdapter &adapter = adapterThread.worker();
    AdapterProbe probe(adapter);
    const ClosedPort closed;

    AdapterProbe::requestConnection(adapter, kLocalHost, closed.port());
    // The signal is queued to this thread, so it cannot slip in between the request and the wait,
    // which turns the event loop.
    QVERIFY(probe.disconnectedSpy.wait());
    QCOMPARE(probe.disconnectedTexts(), QStringList{attemptFailedText(closed.port())});
    QCOMPARE(log.messages(QtCriticalMsg), QStringList{"Cannot connect to KOLVEN !"});
    QCOMPARE(probe.connectedSpy.count(), 0);
    QVERIFY(!adapter.isConnected());
}

void TestDataConnection::retriesAfterFailedAttempt()
{
    WorkerThread<SocketAdapter> adapterThread;
    SocketAdapter &adapter = adapterThread.worker();
    AdapterProbe probe(adapter);
    const ClosedPort closed;
    AdapterProbe::requestConnection(adapter, kLocalHost, closed.port());
    QVERIFY(probe.disconnectedSpy.wait());

    // The next announcement names a server that is there.
    FakeResultsServer server;
    connectAdapter(adapter, probe, server);
    server.sendDocument("[1]");
    QTRY_COMPARE(probe.documentSpy.count(), 1);
}

void TestDataConnection::portOutsideTcpRangeFails_data()
{
    QTest::addColumn<int>("portAboveServer");
    QTest::addColumn<int>("port");

    // A server listens on the low 16 bits of the first two: the adapter must
    // not reach it.
    QTest::newRow("65536 above the server's port") << 65536 << 0;
    // Were the port cut to 16 bits, the server would be reached: with a server on 40000, 40000 +
    // 131072 = 171072, which leaves 40000 again.
    QTest::newRow("131072 above the server's port") << 131072 << 0;
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("negative") << 0 << -1;
    // -2 is a mark for the test itself and is not passed on: it selects the call without
    // arguments.
    QTest::newRow("omitted host and port") << 0 << -2;
}

void TestDataConnection::portOutsideTcpRangeFails()
{
    QFETCH(int, portAboveServer);
    QFETCH(int, port);

    LogCapture log;
    FakeResultsServer server;
    WorkerThread<SocketAdapter> adapterThread;
    SocketAdapter &adapter = adapterThread.worker();
    AdapterProbe probe(adapter);
    // The kernel picks the server's port at run time, so the table can give just the distance from
    // it.
    if (portAboveServer)
        port = portAboveServer + server.port();

    QString expected;
    if (port == -2) {
        // Called by name without arguments, the slot takes its default ones: an empty host and
        // port 0, as the expected text shows.
        QMetaObject::invokeMethod(&adapter, "connectToServer");
        expected =
            QStringLiteral("Délai dépassé pour se connecter à KOLVEN serveur (hote=, port=0)");
    } else {
        AdapterProbe::requestConnection(adapter, kLocalHost, port);
        expected = attemptFailedText(port);
    }
    QVERIFY(probe.disconnectedSpy.wait());
    QCOMPARE(probe.disconnectedTexts(), QStringList{expected});
    QCOMPARE(log.count(QStringLiteral("Cannot connect to KOLVEN !"), QtCriticalMsg), 1);
    QCOMPARE(probe.connectedSpy.count(), 0);
    QCOMPARE(server.connectionCount(), 0);
}

void TestDataConnection::ignoresAnnouncementsWhileConnected()
{
    FakeResultsServer server;
    FakeResultsServer other;
    WorkerThread<SocketAdapter> adapterThread;
    SocketAdapter &adapter = adapterThread.worker();
    AdapterProbe probe(adapter);
    connectAdapter(adapter, probe, server);

    AdapterProbe::requestConnection(adapter, kLocalHost, server.port());
    AdapterProbe::requestConnection(adapter, kLocalHost, other.port());
    // A document sent after the announcements arrives only if they left the
    // connection alone.
    server.sendDocument("{\"still\":true}");
    QTRY_COMPARE(probe.documentSpy.count(), 1);
    // Asks the kernel, since a connection could have been made without an event having told the
    // server.
    QVERIFY(!other.hasViewerKnocked());
    QCOMPARE(probe.connectedSpy.count(), 1);
    QCOMPARE(server.connectionCount(), 1);
}

void TestDataConnection::reconnectsAfterServerWentAway()
{
    LogCapture log;
    FakeResultsServer server;
    WorkerThread<SocketAdapter> adapterThread;
    SocketAdapter &adapter = adapterThread.worker();
    AdapterProbe probe(adapter);
    connectAdapter(adapter, probe, server);

    server.dropViewer();
    QVERIFY(probe.disconnectedSpy.wait());
    QCOMPARE(probe.disconnectedTexts(), QStringList{kConnectionEnded});
    QCOMPARE(log.count(QStringLiteral("Disconnecting from server")), 1);
    // The server ended the connection on purpose: nothing was lost.
    QCOMPARE(log.messages(QtWarningMsg), QStringList());
    QVERIFY(!adapter.isConnected());

    connectAdapter(adapter, probe, server);
    QCOMPARE(server.connectionCount(), 2);
}

void TestDataConnection::noticesServerThatVanished()
{
    // Comes first: threads started later inherit this thread's namespace, so the adapter lands on
    // the display's side, and the link goes last.
    SeverableLink link;
    if (!link.unavailableReason().isEmpty())
        QSKIP(qPrintable(QStringLiteral("No cable to pull between network namespaces: ") +
                         link.unavailableReason()));
    LogCapture log;
    std::unique_ptr<FakeResultsServer> server;
    // A socket stays in the namespace it was made in, so the server remains across the cable
    // though this thread comes back.
    link.onServerSide(
        [&] { server = std::make_unique<FakeResultsServer>(SeverableLink::serverAddress()); });
    WorkerThread<SocketAdapter> adapterThread(quickToGiveUp());
    SocketAdapter &adapter = adapterThread.worker();
    AdapterProbe probe(adapter);
    connectAdapter(adapter, probe, *server);
    server->sendDocument("{\"before\":1}");
    QTRY_COMPARE(probe.documentSpy.count(), 1);

    // The results PC loses its power: no FIN, no RST ever reaches the display.
    QVERIFY(link.cut());
    // After the cut, not before: closing the server's socket first would send an orderly end over
    // the link, and keep-alive would not be tested.
    server.reset();
    QVERIFY(probe.disconnectedSpy.wait(20000));
    QCOMPARE(probe.disconnectedTexts(), QStringList{kConnectionEnded});
    QCOMPARE(log.messages(QtWarningMsg)
                 .filter(QStringLiteral("Lost the results server 10.77.0.2: "))
                 .size(),
             1);
    QCOMPARE(log.count(QStringLiteral("Disconnecting from server")), 1);
    QVERIFY(!adapter.isConnected());

    // Whatever announces itself next is taken, as after a clean close.
    FakeResultsServer next;
    // next listens on the loopback of the display's namespace, which does not need the cable.
    connectAdapter(adapter, probe, next);
    next.sendDocument("{\"after\":1}");
    QTRY_COMPARE(probe.documentSpy.count(), 2);
    QCOMPARE(probe.documents().last(), json("{\"after\":1}"));
}

void TestDataConnection::forgetsDocumentCutByLostConnection()
{
    LogCapture log;
    FakeResultsServer server;
    WorkerThread<SocketAdapter> adapterThread;
    SocketAdapter &adapter = adapterThread.worker();
    AdapterProbe probe(adapter);
    connectAdapter(adapter, probe, server);

    server.send(QByteArray("{\"cut\":[1,2"));
    // The read must be logged first, so that the adapter holds the half document when the
    // connection ends.
    QTRY_VERIFY(!log.messages().filter(QStringLiteral("Read ")).isEmpty());
    server.dropViewer();
    QVERIFY(probe.disconnectedSpy.wait());

    connectAdapter(adapter, probe, server);
    server.sendDocument("{\"whole\":true}");
    QTRY_COMPARE(probe.documentSpy.count(), 1);
    QCOMPARE(probe.documents().first(), json("{\"whole\":true}"));
    // Had the half been kept, the next document would have been appended to it:
    // {"cut":[1,2{"whole":true} is one parse error and no document.
    QCOMPARE(parsingErrorCount(log), 0);
}

void TestDataConnection::closeWhileConnected()
{
    LogCapture log;
    FakeResultsServer server;
    WorkerThread<SocketAdapter> adapterThread;
    SocketAdapter &adapter = adapterThread.worker();
    AdapterProbe probe(adapter);
    connectAdapter(adapter, probe, server);

    QStringList order;
    connect(&probe, &AdapterProbe::disconnected, this, [&] { order << "disconnected"; });
    connect(&probe, &AdapterProbe::closed, this, [&] { order << "closed"; });
    QMetaObject::invokeMethod(&adapter, &SocketAdapter::close);
    QVERIFY(probe.closedSpy.wait());
    QCOMPARE(order, QStringList({"disconnected", "closed"}));
    QCOMPARE(probe.disconnectedTexts(), QStringList{kConnectionEnded});
    const QStringList messages = log.messages();
    QVERIFY(messages.indexOf("Closing SocketAdapter") >= 0);
    QVERIFY(messages.indexOf("Closing SocketAdapter") <
            messages.indexOf("Disconnecting from server"));

    // Closed for good: later announcements are ignored.
    FakeResultsServer next;
    AdapterProbe::requestConnection(adapter, kLocalHost, next.port());
    // Waits until the request has been handled, since an ignored one gives no signal to wait for.
    AdapterProbe::drain(adapter);
    QVERIFY(!next.hasViewerKnocked());
    QVERIFY(!adapter.isConnected());
}

void TestDataConnection::oversizedDocumentIsDropped()
{
    LogCapture log;
    FakeResultsServer server;
    WorkerThread<SocketAdapter> adapterThread;
    SocketAdapter &adapter = adapterThread.worker();
    AdapterProbe probe(adapter);
    connectAdapter(adapter, probe, server);

    // A peer that is no results server: 64 MiB and one byte without 0x04.
    const QByteArray garbage(int(DocumentFramer::kDefaultLimit) + 1, 'x');
    server.send(garbage);
    // tail still belongs to the dropped document: that ends at 0x04, and reading starts afresh
    // with the next byte.
    server.send(QByteArray("tail\x04{\"next\":1}\x04"));
    QTRY_COMPARE(probe.documentSpy.count(), 1);
    QCOMPARE(probe.documents().first(), json("{\"next\":1}"));
    // One warning for the whole document, and no parse error, since what was dropped is not handed
    // to the parser.
    QCOMPARE(log.messages(QtWarningMsg).size(), 1);
    QCOMPARE(parsingErrorCount(log), 0);
    QVERIFY(adapter.isConnected());
}

void TestDataConnection::silentPortFailsAtTheTimeout()
{
    LogCapture log;
    SilentPort silent;
    const LinkTimings timings = quickToTimeOut();
    WorkerThread<SocketAdapter> adapterThread(timings);
    SocketAdapter &adapter = adapterThread.worker();
    AdapterProbe probe(adapter);

    QElapsedTimer clock;
    clock.start();
    // Announced again and again, as a server does: no attempt queues behind
    // it.
    for (int i = 0; i < 3; ++i)
        AdapterProbe::requestConnection(adapter, kLocalHost, silent.port());
    QVERIFY(probe.disconnectedSpy.wait());
    QVERIFY(clock.elapsed() >= timings.connectTimeout.count());
    // Three announcements, one failure: those that came during the attempt do not fail on their
    // own.
    QCOMPARE(probe.disconnectedTexts(), QStringList{attemptFailedText(silent.port())});
    QCOMPARE(log.messages(QtCriticalMsg), QStringList{"Cannot connect to KOLVEN !"});
    closeAndWaitForTheThread(adapterThread, probe);
    QCOMPARE(probe.disconnectedSpy.count(), 1);
    // Ending the attempt that was still connecting raised no complaint of
    // the socket's.
    QCOMPARE(log.messages(QtWarningMsg), QStringList());
}

void TestDataConnection::closeEndsAnAttemptAtOnce_data()
{
    QTest::addColumn<bool>("hangingLookup");
    QTest::addColumn<int>("announcements");

    QTest::newRow("silent port announced once") << false << 1;
    QTest::newRow("silent port announced thirty times") << false << 30;
    QTest::newRow("name lookup that hangs") << true << 5;
}

void TestDataConnection::closeEndsAnAttemptAtOnce()
{
    QFETCH(bool, hangingLookup);
    QFETCH(int, announcements);

    LogCapture log;
    SilentPort silent;
    HangingResolver hanging;
    WorkerThread<SocketAdapter> adapterThread(LinkTimings(), DocumentFramer::kDefaultLimit,
                                              hanging.resolver());
    SocketAdapter &adapter = adapterThread.worker();
    AdapterProbe probe(adapter);
    const QString host = hangingLookup ? QStringLiteral("results-server") : kLocalHost;
    for (int i = 0; i < announcements; ++i)
        AdapterProbe::requestConnection(adapter, host, silent.port());
    // Makes sure the announcements have been handled and the attempt is under way before close()
    // is asked for.
    AdapterProbe::drain(adapter);

    closeAndWaitForTheThread(adapterThread, probe);
    // The attempt ended quietly: the program is ending.
    QCOMPARE(probe.disconnectedSpy.count(), 0);
    QVERIFY(log.messages(QtCriticalMsg).isEmpty());
    QCOMPARE(log.messages(QtWarningMsg), QStringList());
}

void TestDataConnection::onlyTheNewestEndpointWaits()
{
    SilentPort silent;
    FakeResultsServer older;
    FakeResultsServer newest;
    WorkerThread<SocketAdapter> adapterThread(quickToTimeOut());
    SocketAdapter &adapter = adapterThread.worker();
    AdapterProbe probe(adapter);

    AdapterProbe::requestConnection(adapter, kLocalHost, silent.port());
    AdapterProbe::requestConnection(adapter, kLocalHost, older.port());
    AdapterProbe::requestConnection(adapter, kLocalHost, newest.port());
    // The silent attempt runs into its time-out first; then the endpoint kept waiting is tried.
    // newest had replaced older there, so older sees no connection.
    QVERIFY(probe.disconnectedSpy.wait());
    QTRY_COMPARE(probe.connectedSpy.count(), 1);
    QVERIFY(newest.waitForViewer());
    QCOMPARE(older.connectionCount(), 0);
}

void TestDataConnection::hangingLookupFailsAtTheTimeout()
{
    HangingResolver hanging;
    FakeResultsServer server;
    const LinkTimings timings = quickToTimeOut();
    WorkerThread<SocketAdapter> adapterThread(timings, DocumentFramer::kDefaultLimit,
                                              hanging.resolver());
    SocketAdapter &adapter = adapterThread.worker();
    AdapterProbe probe(adapter);

    QElapsedTimer clock;
    clock.start();
    AdapterProbe::requestConnection(adapter, QStringLiteral("results-server"), server.port());
    QVERIFY(probe.disconnectedSpy.wait());
    QVERIFY(clock.elapsed() >= timings.connectTimeout.count());
    QCOMPARE(probe.disconnectedTexts().value(0),
             QStringLiteral("Délai dépassé pour se connecter à KOLVEN serveur "
                            "(hote=results-server, port=%1)")
                 .arg(server.port()));

    // A late answer to the abandoned lookup connects nothing.
    hanging.gate->release();
    connectAdapter(adapter, probe, server);
    // The late answer names this very server's address, so a connection made from it would add to
    // this count.
    QCOMPARE(server.connectionCount(), 1);
}

void TestDataConnection::hostNameIsLookedUp()
{
    FakeResultsServer server;
    QStringList looked;
    WorkerThread<SocketAdapter> adapterThread(
        LinkTimings(), DocumentFramer::kDefaultLimit, [&looked](const QString &host) {
            looked.append(host);
            // The first address refuses: the next one is tried in the same attempt.
            return QList<QHostAddress>{QHostAddress("127.0.0.2"), QHostAddress::LocalHost};
        });
    SocketAdapter &adapter = adapterThread.worker();
    AdapterProbe probe(adapter);
    AdapterProbe::requestConnection(adapter, QStringLiteral("results-server"), server.port());
    QTRY_COMPARE(probe.connectedSpy.count(), 1);
    QVERIFY(server.waitForViewer());
    QCOMPARE(looked, QStringList{"results-server"});
    // The refused first address is not reported: the attempt as a whole succeeded.
    QCOMPARE(probe.disconnectedSpy.count(), 0);
}

void TestDataConnection::burstLeavesOnlyTheNewestDocumentWaiting()
{
    LogCapture log;
    FakeResultsServer server;
    WorkerThread<SocketAdapter> adapterThread;
    SocketAdapter &adapter = adapterThread.worker();
    AdapterProbe probe(adapter);
    DocumentMailbox mailbox;
    // Attached before the connection is made, so no document passes the mailbox by.
    mailbox.attach(adapter);
    QSignalSpy delivered(&mailbox, &DocumentMailbox::delivered);
    connectAdapter(adapter, probe, server);

    constexpr int kBurst = 500;
    QByteArray burst;
    for (int i = 1; i <= kBurst; ++i)
        burst += QByteArray("{\"n\":") + QByteArray::number(i) + "}\x04";
    server.send(burst);
    // This thread is busy, as a main thread converting a document is, until
    // the adapter has read the whole burst.
    const QJsonDocument last =
        json((QByteArray("{\"n\":") + QByteArray::number(kBurst) + "}").constData());
    QDeadlineTimer deadline(30000);
    // Waits without turning the event loop: a QTRY macro here would let the mailbox deliver
    // documents midway.
    while (adapter.lastDocument() != last && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    QCOMPARE(adapter.lastDocument(), last);

    // The 500 documents left one delivery, the last; the other 499 are told in a single warning.
    QTRY_COMPARE(delivered.count(), 1);
    QCOMPARE(delivered.first().first().value<QJsonDocument>(), last);
    QCOMPARE(log.messages(QtWarningMsg),
             QStringList{QStringLiteral("Dropped %1 documents: newer ones arrived before they "
                                        "were shown")
                             .arg(kBurst - 1)});
}

// However fast documents come, the display takes one every
// kMinIntervalMs at most, always the newest; a document after a quiet
// interval is taken at once.
void TestDataConnection::mailboxDeliversTenDocumentsASecondAtMost()
{
    // The test moves this clock by hand, so the interval is checked to the millisecond without
    // real waiting.
    TestClock clock;
    DocumentMailbox mailbox(clock);
    QSignalSpy delivered(&mailbox, &DocumentMailbox::delivered);
    const auto number = [](int n) { return QJsonDocument(QJsonObject{{"n", n}}); };
    const auto last = [&] { return delivered.last().first().value<QJsonDocument>(); };

    mailbox.post(number(1));
    // A delivery made at once comes through the event loop; one held for the interval is due when
    // the clock moves, so it is checked right after advanceMs().
    QTRY_COMPARE(delivered.count(), 1);
    QCOMPARE(last(), number(1));
    clock.advanceMs(10);
    mailbox.post(number(2));
    mailbox.post(number(3));
    // Gives an early delivery the chance to show before it is counted.
    QCoreApplication::processEvents();
    // 10 + (interval − 11) + 1 = interval: at one millisecond short nothing comes, at the full
    // interval document 3 does, and 2 was replaced.
    clock.advanceMs(DocumentMailbox::kMinIntervalMs - 11);
    QCOMPARE(delivered.count(), 1);
    clock.advanceMs(1);
    QCOMPARE(delivered.count(), 2);
    QCOMPARE(last(), number(3));

    // After a quiet interval, at once.
    clock.advanceMs(DocumentMailbox::kMinIntervalMs);
    mailbox.post(number(4));
    QTRY_COMPARE(delivered.count(), 3);
    QCOMPARE(last(), number(4));

    // A second of a flood: ten documents in it, then the newest.
    for (int ms = 1; ms <= 1000; ++ms) {
        clock.advanceMs(1);
        mailbox.post(number(1000 + ms));
        QCoreApplication::processEvents();
    }
    clock.advanceMs(DocumentMailbox::kMinIntervalMs);
    // Three from before, one for each interval in the 1000 ms, and one for document 2000 posted at
    // the very end; an interval of 100 ms would give 3 + 10 + 1 = 14.
    QCOMPARE(delivered.count(), 3 + 1000 / int(DocumentMailbox::kMinIntervalMs) + 1);
    QCOMPARE(last(), number(2000));
}

QTEST_GUILESS_MAIN(TestDataConnection)
#include "tst_dataconnection.moc"
