/*
 * Runs the feed program as a child process and checks it from outside: exit code and output for
 * input it must refuse, its UDP announcements, and the documents it streams over TCP. The serving
 * tests bind a UDP socket first and pass its port to the feed, then read the TCP port from the
 * listening line, compare it with the announced one and connect a StreamReader. The bytes received
 * are cut into documents and compared with the source files less their line feeds.
 */
#include "link/announcement.h"
#include "link/documentframer.h"
#include "runningprogram.h"

#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

namespace {

// Group 1 is the port: "listening on port 7000" gives "7000". The anchors make the whole line
// count.
const QRegularExpression kListening(QStringLiteral("^listening on port (\\d+)$"));

// Replaces a file of the same name, which lets the data rows reuse one path. The path is returned
// even when the file cannot be opened.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// The documents a viewer would see, out of everything it received so far.
QList<QByteArray> documentsIn(const QByteArray &stream)
{
    DocumentFramer framer;
    QList<QByteArray> documents;
    qsizetype offset = 0;
    // One call may stop at the end of a document with bytes left over, so the loop goes on from
    // the offset reached. An unfinished document at the end is left out. Since each call starts
    // again from the first byte, it appears in a later result once the rest has come in.
    while (offset < stream.size()) {
        const DocumentFramer::Step step =
            framer.consume(stream.constData() + offset, stream.size() - offset);
        offset += step.consumed;
        if (step.outcome == DocumentFramer::Outcome::Complete)
            documents.append(framer.takeDocument());
    }
    return documents;
}

// Works on its own copy, so the caller's text keeps its line feeds. Spaces used for indentation
// stay.
QByteArray withoutLineFeeds(QByteArray bytes)
{
    return bytes.replace('\n', QByteArray());
}

// A viewer's end of the document stream, collecting every byte.
class StreamReader : public QObject
{
public:
    // Returns before the connection is made; bytes are collected only while events run, so tests
    // must wait for documents() with a QTRY macro.
    explicit StreamReader(quint16 port)
    {
        connect(&socket, &QTcpSocket::readyRead, this, [this] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    QList<QByteArray> documents() const { return documentsIn(received); }

    QTcpSocket socket;
    QByteArray received;
};

} // namespace

class TestFeed : public QObject
{
    Q_OBJECT

private slots:
    void refusesUnusableInput_data();
    void refusesUnusableInput();
    void refusesHostAnnouncementsCannotCarry();
    void servesAndAnnounces();
    void demoPlaysTheSamplesToEveryDisplayOfThePc();

private:
    QTemporaryDir m_dir;
};

void TestFeed::refusesUnusableInput_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expectedError");

    // The expected offset and message come from Qt's own parser at run time, so the test does not
    // depend on the wording of one Qt version.
    QJsonParseError error;
    const QByteArray invalid("{\"dataType\": \"ranking\",\n \"ranking\": [}\n");
    QJsonDocument::fromJson(invalid, &error);
    QTest::newRow("invalid JSON") << invalid
                                  << QStringLiteral("not valid JSON at offset %1: %2")
                                         .arg(QString::number(error.offset), error.errorString());
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("not valid JSON at offset 0");
}

void TestFeed::refusesUnusableInput()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expectedError);

    // A good document first: nothing is served until every file is checked.
    const QString good = writeFile(m_dir, QStringLiteral("good.json"), "{\"dataType\":\"x\"}");
    const QString bad = writeFile(m_dir, QStringLiteral("bad.json"), content);
    RunningProgram feed(QStringLiteral(KOLVEN_FEED_PATH), {good, bad});
    QVERIFY(feed.start());
    // 2 is the feed's own refusal; a crash or a timeout would give -1 here.
    QCOMPARE(feed.waitForExit(), 2);
    // A single line means the error was reported once and no listening line came before it.
    QCOMPARE(feed.lines().size(), 1);
    const QString line = feed.lines().first();
    QVERIFY2(line.startsWith(QStringLiteral("kolven-feed: ") + bad + QStringLiteral(": ")),
             qPrintable(line));
    QVERIFY2(line.contains(expectedError), qPrintable(line));
}

// Viewers would read the text after a comma as the rest of the announcement.
void TestFeed::refusesHostAnnouncementsCannotCarry()
{
    const QString good = writeFile(m_dir, QStringLiteral("good.json"), "{\"dataType\":\"x\"}");
    RunningProgram feed(QStringLiteral(KOLVEN_FEED_PATH),
                        {QStringLiteral("--host"), QStringLiteral("10.0.0.1,x,7000"), good});
    QVERIFY(feed.start());
    QCOMPARE(feed.waitForExit(), 2);
    // Comparing the whole list also rules out a listening line.
    QCOMPARE(feed.lines(), QStringList{QStringLiteral(
                               "kolven-feed: --host: an announcement cannot carry a comma, got "
                               "10.0.0.1,x,7000")});
}

void TestFeed::servesAndAnnounces()
{
    QUdpSocket announcements;
    // Port 0 lets the system pick a free port, so that runs side by side do not collide. Binding
    // before the feed starts means no announcement is missed.
    QVERIFY(announcements.bind(QHostAddress(QHostAddress::LocalHost), 0));
    // The first document has line feeds to lose; the second has none, but holds a two-byte UTF-8
    // character that must arrive unchanged.
    const QByteArray first("{\n  \"dataType\": \"ranking\",\n  \"volleyIndex\": 0\n}\n");
    const QByteArray second("{\"dataType\":\"position\",\"title\":\"D\xc3\xa9part 2\"}");
    QTemporaryDir folder;
    writeFile(folder, QStringLiteral("1-first.json"), first);
    writeFile(folder, QStringLiteral("2-second.json"), second);
    // Text that is not JSON makes the feed exit with 2 when named as a document, so serving this
    // folder shows that the file was passed over.
    writeFile(folder, QStringLiteral("notes.txt"), "not a document");

    RunningProgram feed(QStringLiteral(KOLVEN_FEED_PATH),
                        {QStringLiteral("--once"), QStringLiteral("--interval"),
                         QStringLiteral("300"), QStringLiteral("--announce-interval"),
                         QStringLiteral("50"), QStringLiteral("--announce-port"),
                         QString::number(announcements.localPort()), folder.path()});
    QVERIFY(feed.start());
    QTRY_VERIFY_WITH_TIMEOUT(feed.indexOf(kListening) >= 0, 30000);
    const int port = feed.capture(kListening).toInt();
    QVERIFY(port > 0);

    // The announcement names the document service.
    QTRY_VERIFY_WITH_TIMEOUT(announcements.hasPendingDatagrams(), 10000);
    const QNetworkDatagram datagram = announcements.receiveDatagram();
    const std::optional<Announcement> announcement = Announcement::parse(datagram.data());
    QVERIFY(announcement);
    QCOMPARE(announcement->host, QStringLiteral("127.0.0.1"));
    QCOMPARE(announcement->port, port);

    // A viewer gets the current document at once, then each new one.
    StreamReader early{quint16(port)};
    // This viewer must connect while the first document is still current, because a later one is
    // not sent what has already been played. Slow steps added before it could use up the 300
    // interval.
    QTRY_VERIFY_WITH_TIMEOUT(early.documents().size() >= 2, 30000);
    // The exact list also fails on a repeated document or on a wrong order.
    QCOMPARE(early.documents(),
             QList<QByteArray>({withoutLineFeeds(first), withoutLineFeeds(second)}));
    QTRY_VERIFY_WITH_TIMEOUT(feed.indexOf(QRegularExpression("^every document played once")) >= 0,
                             30000);

    // Played once: a later viewer gets the last document only.
    StreamReader late{quint16(port)};
    // The raw bytes can be compared directly, as this document has no line feeds.
    QTRY_COMPARE_WITH_TIMEOUT(late.documents(), QList<QByteArray>{second}, 30000);
    QVERIFY(feed.indexOf(QRegularExpression("^viewer connected: 127\\.0\\.0\\.1 port \\d+$")) >= 0);
    QVERIFY(feed.indexOf(QRegularExpression("^sent 2-second\\.json to 127\\.0\\.0\\.1")) >= 0);

    // Drops the connection without waiting, so the feed has to notice the loss by itself.
    late.socket.abort();
    QTRY_VERIFY_WITH_TIMEOUT(feed.indexOf(QRegularExpression("^viewer gone: ")) >= 0, 30000);
    QCOMPARE(feed.terminate(), 0);
}

// A rehearsal needs no document: the samples are built in, and two displays
// on the PC (sharing the announcement port, as the display binds it) both
// hear where to fetch them.
void TestFeed::demoPlaysTheSamplesToEveryDisplayOfThePc()
{
    QUdpSocket firstDisplay;
    // Both sockets need ShareAddress, or the second bind to the same port would fail. The first
    // takes a free port from the system, which is known only after its bind.
    QVERIFY(firstDisplay.bind(QHostAddress::Any, 0, QUdpSocket::ShareAddress));
    QUdpSocket secondDisplay;
    QVERIFY(
        secondDisplay.bind(QHostAddress::Any, firstDisplay.localPort(), QUdpSocket::ShareAddress));

    // The samples and a folder of documents exclude each other: the feed must end with 2.
    RunningProgram refused(QStringLiteral(KOLVEN_FEED_PATH),
                           {QStringLiteral("--demo"), m_dir.path()});
    QVERIFY(refused.start());
    QCOMPARE(refused.waitForExit(), 2);

    RunningProgram feed(QStringLiteral(KOLVEN_FEED_PATH),
                        {QStringLiteral("--demo"), QStringLiteral("--announce-interval"),
                         QStringLiteral("50"), QStringLiteral("--announce-port"),
                         QString::number(firstDisplay.localPort())});
    QVERIFY(feed.start());
    QTRY_VERIFY_WITH_TIMEOUT(feed.indexOf(kListening) >= 0, 30000);
    const int port = feed.capture(kListening).toInt();
    QTRY_VERIFY_WITH_TIMEOUT(
        feed.indexOf(QRegularExpression("^current document: 1-ranking\\.json$")) >= 0, 10000);
    // Each socket has its own queue, so reading the first display's datagram cannot use up the
    // second's.
    for (QUdpSocket *display : {&firstDisplay, &secondDisplay}) {
        QTRY_VERIFY_WITH_TIMEOUT(display->hasPendingDatagrams(), 10000);
        const std::optional<Announcement> announcement =
            Announcement::parse(display->receiveDatagram().data());
        QVERIFY(announcement);
        QCOMPARE(announcement->port, port);
    }

    QFile ranking(QStringLiteral(KOLVEN_TEST_DATA_DIR "/ranking-national.json"));
    QVERIFY(ranking.open(QIODevice::ReadOnly));
    StreamReader viewer{quint16(port)};
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.documents().isEmpty(), 30000);
    // Only the first document is compared, since further samples may follow while the test waits.
    // It has to be the ranking, which the feed named as current above.
    QCOMPARE(viewer.documents().first(), withoutLineFeeds(ranking.readAll()));
    QCOMPARE(feed.terminate(), 0);
}

// QProcess and the sockets need an event loop but no window, so a core application is enough.
QTEST_GUILESS_MAIN(TestFeed)
#include "tst_feed.moc"
