/*
 * Runs the feed and the viewer as separate processes and follows both through their output lines,
 * covering reconnection, a pinned server and two profiles on one PC. Before the tests, two
 * documents are written and passed through a ListModel in the test process to learn the row line
 * each should produce. The tests then look for a connected line in the viewer's log and, for the
 * written documents, for both row lines after it. Those two lines must differ, or one document
 * could pass for the other.
 */
#include "isolatedsettings.h"
#include "logcapture.h"
#include "model/listmodel.h"
#include "runningprogram.h"

#include <QtTest>

namespace {

// Limits each single wait, not a whole test; a wait ends as soon as its condition holds.
constexpr int kTimeoutMs = 60000;
const QRegularExpression kListening(QStringLiteral("^listening on port (\\d+)$"));
const QRegularExpression
    kConnected(QStringLiteral("^DEBUG\\|[^|]*\\|\\(null\\),0\\|Connected to KOLVEN$"));

// The caller's level brings the leading ^, while the text is escaped and so taken literally. The
// second field may hold anything but a bar. There is no $ at the end, so the text need only begin
// the message: "# rows: 9" finds "# rows: 9 and more".
QRegularExpression lineOf(const char *level, const QString &text)
{
    return QRegularExpression(QLatin1String(level) + QStringLiteral("\\|[^|]*\\|\\(null\\),0\\|") +
                              QRegularExpression::escape(text));
}

QRegularExpression debugLine(const QString &text)
{
    return lineOf("^DEBUG", text);
}

// Scores fall as ranks rise: rank 1 has 599, rank 2 has 598. The first arg() fills every %1, so
// rank and name share one number. The line feeds between entries give the feed a document of
// several lines to send.
QByteArray rankingDocument(int archers)
{
    QByteArray list;
    for (int i = 1; i <= archers; ++i) {
        list += (i > 1 ? ",\n" : "") +
                QStringLiteral("{\"rank\":\"%1\",\"archer\":{\"name\":\"Archer %1\",\"club\":"
                               "\"Club\",\"score0\":%2}}")
                    .arg(i)
                    .arg(600 - i)
                    .toUtf8();
    }
    return "{\"dataType\":\"ranking\",\"volleyIndex\":3,\n\"ranking\":[{\"categName\":\"Scratch\","
           "\"runningCateg\":true,\"archerList\":[\n" +
           list + "]}]}\n";
}

// Archer 3 stands at "3A". This document is a single line, unlike the ranking.
QByteArray positionDocument(int archers)
{
    QByteArray list;
    for (int i = 1; i <= archers; ++i) {
        list += (i > 1 ? "," : "") +
                QStringLiteral("{\"name\":\"Archer %1\",\"position\":\"%1A\"}").arg(i).toUtf8();
    }
    return "{\"dataType\":\"position\",\"title\":\"Depart 1\",\"archerList\":[" + list + "]}";
}

} // namespace

class TestViewerFeed : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsDocumentsAndReconnects();
    void followsOnlyThePinnedServer();
    void twoProfilesOnOnePcFollowOneRehearsal();

private:
    // The "# rows:" line the viewer writes once it shows the document.
    QString rowsLineFor(const QByteArray &document);
    // A feed that announces `host` and listens there.
    RunningProgram *startFeed(const QString &host = QStringLiteral("127.0.0.1"));
    // Waits for the viewer to connect after line `from` and show both
    // documents; returns the index of the connected line.
    int waitForDocuments(RunningProgram &viewer, int from);

    IsolatedSettings m_settings;
    QTemporaryDir m_documents;
    // Set once by initTestCase() and empty when the model logged no row count.
    QString m_rankingRows;
    QString m_positionRows;
};

void TestViewerFeed::initTestCase()
{
    const QByteArray ranking = rankingDocument(7);
    const QByteArray positions = positionDocument(12);
    // Each file is closed at the end of its pass, so the bytes are on disk before a feed reads the
    // folder.
    for (const auto &[name, bytes] : {std::pair{QStringLiteral("1-ranking.json"), ranking},
                                      std::pair{QStringLiteral("2-positions.json"), positions}}) {
        QFile file(m_documents.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    m_rankingRows = rowsLineFor(ranking);
    m_positionRows = rowsLineFor(positions);
    // waitForDocuments() tells the documents apart by these lines alone.
    QVERIFY(m_rankingRows != m_positionRows);
}

QString TestViewerFeed::rowsLineFor(const QByteArray &document)
{
    // The same model as the viewer's, to learn how many rows it makes.
    ListModel model;
    // Has to exist before the model works, to catch what it logs.
    LogCapture log;
    model.processJsonDocument(QJsonDocument::fromJson(document));
    const QStringList rows = log.messages().filter(QRegularExpression("^# rows: \\d+ "));
    // The last count logged is the one that stands. Fields 0 to 2 are kept, so "# rows: 9 and
    // more" becomes "# rows: 9"; whatever follows the number is not compared.
    return rows.isEmpty() ? QString() : rows.last().section(QLatin1Char(' '), 0, 2);
}

RunningProgram *TestViewerFeed::startFeed(const QString &host)
{
    auto *feed = new RunningProgram(QStringLiteral(KOLVEN_FEED_PATH),
                                    {QStringLiteral("--interval"), QStringLiteral("300"),
                                     QStringLiteral("--announce-interval"), QStringLiteral("200"),
                                     QStringLiteral("--host"), host, QStringLiteral("--listen"),
                                     host, m_documents.path()});
    // The test object owns the feed, so one left running by a failed test is still killed when
    // that object is destroyed.
    feed->setParent(this);
    // On failure the QTRY macros execute a plain return, which a function with a result cannot
    // contain; the lambda takes that return. The failure is recorded, but the feed is handed back
    // all the same, so callers check isRunning().
    if (feed->start())
        [&] { QTRY_VERIFY_WITH_TIMEOUT(feed->indexOf(kListening) >= 0, kTimeoutMs); }();
    return feed;
}

// Both row lines are searched from the connected line onwards, so rows shown during an earlier
// connection do not count. They may come in either order. The result speaks for the connected line
// only; a missing row line records its own failure.
int TestViewerFeed::waitForDocuments(RunningProgram &viewer, int from)
{
    int connected = -1;
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT((connected = viewer.indexOf(kConnected, from)) >= 0, kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(viewer.indexOf(debugLine(m_rankingRows), connected) >= 0,
                                 kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(viewer.indexOf(debugLine(m_positionRows), connected) >= 0,
                                 kTimeoutMs);
    }();
    return connected;
}

void TestViewerFeed::showsDocumentsAndReconnects()
{
    // An empty text would turn debugLine() into a pattern that matches every debug line, and the
    // waits below would prove nothing.
    QVERIFY(!m_rankingRows.isEmpty() && !m_positionRows.isEmpty());

    // The feed runs before the viewer starts.
    RunningProgram *feed = startFeed();
    QVERIFY(feed->isRunning());
    RunningProgram viewer(QStringLiteral(KOLVEN_VIEWER_PATH));
    QVERIFY(viewer.start());
    // Declared after the viewer, so it runs before the viewer is destroyed, while its lines can
    // still be read.
    const auto showLogOnFailure = qScopeGuard([&] {
        if (QTest::currentTestFailed())
            qWarning().noquote() << "viewer's log:\n" << viewer.lines().join(QLatin1Char('\n'));
    });
    const int firstConnection = waitForDocuments(viewer, 0);
    QVERIFY(firstConnection >= 0);
    QVERIFY(feed->indexOf(QRegularExpression("^viewer connected: ")) >= 0);

    // The feed goes away and comes back on another port: the viewer follows.
    QCOMPARE(feed->terminate(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(
        viewer.indexOf(debugLine("Disconnected from KOLVEN"), firstConnection) >= 0, kTimeoutMs);
    // Taken once the loss has been logged, so only a new connection can satisfy the next wait.
    const int lost = viewer.lines().size();
    feed = startFeed();
    QVERIFY(feed->isRunning());
    QVERIFY(waitForDocuments(viewer, lost) >= 0);

    // SIGTERM takes the operator's quit chain.
    const int beforeQuit = viewer.lines().size();
    QCOMPARE(viewer.terminate(), 0);
    // Searching from beforeQuit and then from closing checks the order as well: the adapter closes
    // first, then the server connection. No waiting is needed, as terminate() has collected the
    // remaining output.
    const int closing = viewer.indexOf(debugLine("Closing SocketAdapter"), beforeQuit);
    QVERIFY(closing >= 0);
    QVERIFY(viewer.indexOf(debugLine("Disconnecting from server"), closing) >= 0);
    // The feed is still running and its output arrives with events, hence the wait.
    QTRY_VERIFY_WITH_TIMEOUT(feed->indexOf(QRegularExpression("^viewer gone: ")) >= 0, kTimeoutMs);
    QCOMPARE(feed->terminate(), 0);
}

void TestViewerFeed::followsOnlyThePinnedServer()
{
    // The temporary QSettings writes its changes out when it is destroyed, so the pin is stored
    // before the viewer starts.
    QSettings().setValue(QStringLiteral("pinnedServer"), QStringLiteral("127.0.0.2"));
    // Runs on an early return too, so that a failure here does not leave the next test with a
    // pinned viewer.
    const auto unpin = qScopeGuard([] { QSettings().remove(QStringLiteral("pinnedServer")); });
    // Another machine announcing itself is running before the display starts.
    RunningProgram *intruder = startFeed(QStringLiteral("127.0.0.3"));
    RunningProgram *pinned = startFeed(QStringLiteral("127.0.0.2"));
    QVERIFY(intruder->isRunning() && pinned->isRunning());
    RunningProgram viewer(QStringLiteral(KOLVEN_VIEWER_PATH));
    QVERIFY(viewer.start());
    const auto showLogOnFailure = qScopeGuard([&] {
        if (QTest::currentTestFailed())
            qWarning().noquote() << "viewer's log:\n" << viewer.lines().join(QLatin1Char('\n'));
    });

    // Both documents shown: the intruder has announced itself several times
    // meanwhile.
    QVERIFY(waitForDocuments(viewer, 0) >= 0);
    QVERIFY(pinned->indexOf(QRegularExpression("^viewer connected: ")) >= 0);
    QCOMPARE(intruder->indexOf(QRegularExpression("^viewer connected: ")), -1);
    const QRegularExpression ignored =
        debugLine("Pinned to \"127.0.0.2\" - ignoring the announcements of \"127.0.0.3\"");
    QTRY_VERIFY_WITH_TIMEOUT(viewer.indexOf(ignored) >= 0, kTimeoutMs);
    // The other feed goes on announcing, yet the viewer must report it once and not for every
    // announcement.
    QCOMPARE(viewer.lines().filter(ignored).size(), 1);

    QCOMPARE(viewer.terminate(), 0);
    QCOMPARE(intruder->terminate(), 0);
    QCOMPARE(pinned->terminate(), 0);
}

// Two displays on one PC (two monitors): each its own settings file and
// remote page port, both fed by the one rehearsal feed.
void TestViewerFeed::twoProfilesOnOnePcFollowOneRehearsal()
{
    RunningProgram feed(
        QStringLiteral(KOLVEN_FEED_PATH),
        {QStringLiteral("--demo"), QStringLiteral("--announce-interval"), QStringLiteral("200")});
    QVERIFY(feed.start());
    QTRY_VERIFY_WITH_TIMEOUT(feed.indexOf(kListening) >= 0, kTimeoutMs);
    // The profiles' files are expected beside the settings file of the test itself.
    const QString folder = QFileInfo(QSettings().fileName()).absolutePath();
    const QStringList profiles{QStringLiteral("hall"), QStringLiteral("entrance")};
    std::vector<std::unique_ptr<RunningProgram>> viewers;
    for (const QString &profile : profiles) {
        // A QObject can be neither copied nor moved, so the vector holds pointers.
        viewers.push_back(std::make_unique<RunningProgram>(
            QStringLiteral(KOLVEN_VIEWER_PATH), QStringList{QStringLiteral("--profile"), profile}));
        QVERIFY(viewers.back()->start());
    }
    const auto showLogOnFailure = qScopeGuard([&] {
        if (QTest::currentTestFailed()) {
            for (const auto &viewer : viewers)
                qWarning().noquote() << "viewer's log:\n" << viewer->lines().join('\n');
        }
    });

    QTRY_VERIFY_WITH_TIMEOUT(
        viewers[0]->indexOf(kConnected) >= 0 && viewers[1]->indexOf(kConnected) >= 0, kTimeoutMs);
    // Counted in the feed's log as well, to show that both viewers reached this very feed.
    QTRY_COMPARE_WITH_TIMEOUT(feed.lines().filter(QRegularExpression("^viewer connected: ")).size(),
                              2, kTimeoutMs);
    const QRegularExpression port(QStringLiteral("remote page port (\\d+)$"));
    for (int i = 0; i < 2; ++i) {
        // For "hall" the line ends in KOLVENViewer-hall.conf; %1 is filled in both places.
        const QString settingsLine =
            QStringLiteral("Profile %1: settings in %2/KOLVENViewer-%1.conf")
                .arg(profiles.at(i), folder);
        QVERIFY(viewers[i]->indexOf(lineOf("^INFO", settingsLine)) >= 0);
    }
    // If neither viewer logged a port, both captures are empty and equal, and the check fails.
    QVERIFY(viewers[0]->capture(port) != viewers[1]->capture(port));
    for (const auto &viewer : viewers)
        QCOMPARE(viewer->terminate(), 0);
    QCOMPARE(feed.terminate(), 0);
}

QTEST_GUILESS_MAIN(TestViewerFeed)
#include "tst_viewerfeed.moc"
