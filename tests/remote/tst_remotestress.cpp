#include "isolatedsettings.h"

#include "controller/controller.h"
#include "model/listmodel.h"
#include "remote/httpserver.h"
#include "remote/pairing.h"
#include "remote/remoteapi.h"

#include <QtTest>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

NetworkInterfaceList noInterfaces()
{
    return {};
}

// One request on a connection of its own from `source`, with blocking
// calls: the status of the answer, or 0.
int exchange(const char *source, quint16 port, const QByteArray &request)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QByteArray answer;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&from), sizeof from) == 0 &&
        ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0 &&
        ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size()) {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            answer.append(buffer, int(got));
    }
    ::close(fd);
    return answer.startsWith("HTTP/1.") ? answer.mid(9, 3).toInt() : 0;
}

} // namespace

// The remote page's server under requests from several client threads at
// once, as the thread sanitizer step runs it: every request is answered as
// it should be, whichever thread the server's library and the display's
// main thread are in when it arrives.
class TestRemoteStress : public QObject
{
    Q_OBJECT

private slots:
    void clientsInParallelAreEachAnswered();
};

void TestRemoteStress::clientsInParallelAreEachAnswered()
{
    IsolatedSettings settings;
    Controller controller(nullptr, noInterfaces);
    ListModel listModel;
    Pairing pairing;
    RemoteApi api(controller, listModel, pairing);
    // Shares large enough that no client is turned away: the work is the
    // point here.
    HttpServer::Limits limits;
    limits.requestsPerSecond = 1e6;
    limits.requestBurst = 1e6;
    HttpServer server([&api](const HttpRequest &request) { return api.handle(request); }, nullptr,
                      limits);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const quint16 port = server.port();

    // A paired device, whose token the clients send.
    const Pairing::Ask asked = pairing.ask(QHostAddress("127.0.4.1"), QStringLiteral("Firefox"));
    QVERIFY(pairing.acceptCode(asked.code));
    QByteArray token;
    QCOMPARE(pairing.claim(asked.ticket, &token), Pairing::Claim::Paired);

    const QByteArray host = "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
    const QByteArray post = "Origin: http://127.0.0.1:" + QByteArray::number(port) +
                            "\r\nContent-Type: application/json\r\nContent-Length: 2\r\n";
    struct Kind
    {
        QByteArray request;
        int status;
    };
    const std::vector<Kind> kinds = {
        {"GET / HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n", 200},
        {"GET /api/state HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n", 401},
        {"GET /api/state HTTP/1.1\r\n" + host + "Cookie: " + RemoteApi::kCookieName + "=" + token +
             "\r\nConnection: close\r\n\r\n",
         200},
        {"DELETE / HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n", 405},
        {"POST /api/pair HTTP/1.1\r\n" + host + post + "Connection: close\r\n\r\n{}", 400},
    };

    const int threads = 4;
    const int perThread = 40;
    std::atomic<int> done{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < threads; ++t) {
        clients.emplace_back([&, t] {
            const QByteArray source = "127.0.4." + QByteArray::number(t + 10);
            for (int i = 0; i < perThread; ++i) {
                const Kind &kind = kinds[size_t(i + t) % kinds.size()];
                if (exchange(source.constData(), port, kind.request) != kind.status)
                    ++wrong;
            }
            ++done;
        });
    }
    // The main thread answers meanwhile.
    QTRY_COMPARE_WITH_TIMEOUT(done.load(), threads, 120000);
    for (std::thread &client : clients)
        client.join();
    QCOMPARE(wrong.load(), 0);
}

QTEST_GUILESS_MAIN(TestRemoteStress)
#include "tst_remotestress.moc"
