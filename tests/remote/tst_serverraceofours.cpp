#include "remote/httpserver.h"

#include <QTcpSocket>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Run under the thread sanitizer only, with the suppressions of Qt's own
// hand-offs: a race in the remote page's server must still be reported. The
// server's library thread reads the time from a clock whose offset the
// test's thread moves, deliberately unguarded, between connections. ctest
// passes the program only when the report names this race (see
// CMakeLists.txt).

namespace {

class RacyClock : public Clock
{
public:
    qint64 nowNs() const override { return Clock::machine().nowNs() + shiftNs; }
    qint64 wallMs() const override { return Clock::machine().wallMs(); }
    std::unique_ptr<Alarm> makeAlarm(std::function<void()> ring) const override
    {
        return Clock::machine().makeAlarm(std::move(ring));
    }

    // Deliberately unguarded.
    qint64 shiftNs = 0;
};

void connectAndClose(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to);
    ::close(fd);
}

} // namespace

class TestServerRaceOfOurs : public QObject
{
    Q_OBJECT

private slots:
    void libraryThreadAndTestTouchTheClock()
    {
        RacyClock clock;
        HttpServer server([](const HttpRequest &) { return HttpResponse(); }, nullptr, {}, clock);
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        for (int i = 0; i < 200; ++i) {
            ++clock.shiftNs;
            connectAndClose(server.port());
        }
        // Answered once the library has taken every connection before it.
        QTcpSocket last;
        last.connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(last.waitForConnected(10000));
        last.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(last.state() == QAbstractSocket::UnconnectedState, 30000);
        // Without the sanitizer's report, the program ends here and fails.
        QFAIL("no race reported");
    }
};

QTEST_GUILESS_MAIN(TestServerRaceOfOurs)
#include "tst_serverraceofours.moc"
