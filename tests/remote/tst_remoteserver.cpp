/*
 * Exercises the remote page's server over real loopback sockets and compares the answers with the
 * controller, the list model and the stored settings. init() builds a fresh set of objects, and
 * startServer() adds the pairing, the request handling, the server and its client on top. A
 * request goes from RawHttp to HttpServer, on to RemoteApi::handle() and from there to the pairing
 * or the settings. Tests that need an accepted device call pairDevice() first and send its token
 * along. Deadlines are reached by moving m_clock, while closed sockets are awaited in real time.
 * The last tests start a RemoteControl of their own from the stored settings.
 */
#include "isolatedsettings.h"
#include "logcapture.h"
#include "rawhttp.h"
#include "testclock.h"

#include "controller/controller.h"
#include "model/listmodel.h"
#include "remote/httpserver.h"
#include "remote/pairing.h"
#include "remote/remoteapi.h"
#include "remote/remotecontrol.h"

#include <QCryptographicHash>
#include <QHostInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace {

// Given to Controller and RemoteControl in place of the machine's own network interfaces, so that
// results do not depend on where the tests run.
NetworkInterfaceList noInterfaces()
{
    return {};
}

// A body that is not JSON, or whose top level is an array, gives an empty object. Lookups on it
// then give empty values instead of failing, so a caller that must know the request succeeded
// checks the status as well.
QJsonObject jsonOf(const RawAnswer &answer)
{
    return QJsonDocument::fromJson(answer.body).object();
}

} // namespace

// The remote page's requests through the real server on loopback, as a phone
// would send them, with a clock the test moves for the pairing's deadlines.
class TestRemoteServer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pageIsServedToAnyDevice_data();
    void pageIsServedToAnyDevice();
    void unpairedDeviceIsRefused_data();
    void unpairedDeviceIsRefused();
    void pairingNeedsTheOperator_data();
    void pairingNeedsTheOperator();
    void askingIsLimitedPerAddress();
    void hostMustNameThisDisplay_data();
    void hostMustNameThisDisplay();
    void pairedPagesListAndForgetDevices();
    void unusedDeviceIsForgotten();
    void settingIsAccepted_data();
    void settingIsAccepted();
    void settingIsRefusedAndNothingChanges_data();
    void settingIsRefusedAndNothingChanges();
    void otherPagesCannotChangeState_data();
    void otherPagesCannotChangeState();
    void stateFollowsTheDisplay();
    void stepsStayOnTheSteps_data();
    void stepsStayOnTheSteps();
    void pinsTheConnectedServer();
    void pairingSurvivesRestartAsAHashOnly();
    void forgettingDevicesRefusesTheirTokens();
    void requestsAreBounded();
    void slowClientsAreCutWhileAFreshOneIsServed();
    void crowdLeavesRoomForAFreshClient_data();
    void crowdLeavesRoomForAFreshClient();
    void eachAddressHasAShareOfRequests();
    void connectionFloodIsLoggedOnce();
    void remoteFollowsItsSettings();
    void takenPortIsLoggedOnce();

private:
    void startServer();
    // Asks to pair from `http`, lets the operator accept at the display and
    // collects the token.
    QByteArray pairDevice(const RawHttp *http = nullptr);
    RawAnswer collect(const QByteArray &ticket, const RawHttp *http = nullptr);
    QJsonObject stateFor(const QByteArray &token);

    // Declared in the order they are built, each after those it is given: the pairing uses the
    // clock, the request handling uses controller, model and pairing, and the server calls the
    // request handling.
    std::unique_ptr<IsolatedSettings> m_settings;
    std::unique_ptr<Controller> m_controller;
    std::unique_ptr<ListModel> m_listModel;
    std::unique_ptr<TestClock> m_clock;
    std::unique_ptr<Pairing> m_pairing;
    std::unique_ptr<RemoteApi> m_api;
    std::unique_ptr<HttpServer> m_server;
    std::unique_ptr<RawHttp> m_http;
};

// Qt Test calls this before each test function and again before each data row, so a row that
// changes the speed to 500 does not hand that controller to the next. The isolated settings come
// first, to be in place before any other object is built.
void TestRemoteServer::init()
{
    m_settings = std::make_unique<IsolatedSettings>();
    m_controller = std::make_unique<Controller>(nullptr, noInterfaces);
    m_listModel = std::make_unique<ListModel>();
    m_clock = std::make_unique<TestClock>();
    startServer();
}

// The reverse of the building order. The server goes before the request handling its callback
// calls, and that goes before the pairing, model and controller it was given. The settings go
// last, when nothing that could still use them is left.
void TestRemoteServer::cleanup()
{
    m_http.reset();
    m_server.reset();
    m_api.reset();
    m_pairing.reset();
    m_clock.reset();
    m_listModel.reset();
    m_controller.reset();
    m_settings.reset();
}

// A new server, pairing and request handling over the same settings, as
// after a restart of the program.
void TestRemoteServer::startServer()
{
    // The old server and request handling must be gone before the assignment to m_pairing destroys
    // the pairing they work on. On the first call all three are null and the resets do nothing.
    m_server.reset();
    m_api.reset();
    m_pairing = std::make_unique<Pairing>(nullptr, *m_clock);
    m_api = std::make_unique<RemoteApi>(*m_controller, *m_listModel, *m_pairing);
    // The display's limits: the time a request may take goes by the test's
    // clock.
    m_server = std::make_unique<HttpServer>(
        [this](const HttpRequest &request) { return m_api->handle(request); }, nullptr,
        HttpServer::Limits{}, *m_clock);
    // Port 0 lets the system choose a free port. The client is therefore built after listen(),
    // from the port the server reports, and tests that need another client ask m_server->port() in
    // the same way.
    QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));
    m_http = std::make_unique<RawHttp>(m_server->port());
}

// Goes through the whole exchange: ask over HTTP, accept the request directly on m_pairing, trade
// the ticket for a cookie, and cut the token out of it. Any step that fails gives an empty token.
// Without a client of its own the caller gets the fixture's, whose address is 127.0.0.1. Each call
// moves the clock, which matters to tests that measure time.
QByteArray TestRemoteServer::pairDevice(const RawHttp *http)
{
    http = http ? http : m_http.get();
    // Past the interval between two requests of one address.
    m_clock->advanceMs(Pairing::kAskIntervalMs);
    const RawAnswer asked = http->request("POST", "/api/pair/request", "{}");
    if (asked.status != 202 || m_pairing->waitingRequests().isEmpty())
        return {};
    // The last waiting request is taken as the one just made, so that an earlier one from another
    // address is not accepted in its place.
    m_pairing->accept(m_pairing->waitingRequests().constLast().id);
    const RawAnswer answer = collect(jsonOf(asked).value("request").toString().toLatin1(), http);
    const QByteArray cookie = answer.headers.value("set-cookie");
    const QByteArray prefix = QByteArray(RemoteApi::kCookieName) + '=';
    if (answer.status != 200 || !cookie.startsWith(prefix))
        return {};
    // What follows the name is the token up to the first semicolon: from "name=ab12; HttpOnly" the
    // prefix is cut, and splitting the rest leaves "ab12".
    return cookie.mid(prefix.size()).split(';').first();
}

// Trades the ticket of a pairing request for its outcome. The tests expect 200 with a cookie once
// accepted, 202 while nobody has answered, 403 when refused, and 410 when the request has expired
// or the ticket has been used.
RawAnswer TestRemoteServer::collect(const QByteArray &ticket, const RawHttp *http)
{
    http = http ? http : m_http.get();
    return http->request(
        "POST", "/api/pair",
        QJsonDocument(QJsonObject{{"request", QString::fromLatin1(ticket)}}).toJson());
}

// Anything but a 200 gives an empty object, so isEmpty() tells whether a token was refused. The
// request always leaves from m_http, even for a token issued to another address: the token
// identifies the device, not the address it calls from.
QJsonObject TestRemoteServer::stateFor(const QByteArray &token)
{
    const RawAnswer answer = m_http->request("GET", "/api/state", {}, token);
    return answer.status == 200 ? jsonOf(answer) : QJsonObject();
}

void TestRemoteServer::pageIsServedToAnyDevice_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("root") << QByteArray("/") << QByteArray("text/html")
                          << QByteArray("<html lang=\"fr\">");
    QTest::newRow("index") << QByteArray("/index.html") << QByteArray("text/html")
                           << QByteArray("Appairer cet appareil");
    QTest::newRow("style") << QByteArray("/remote.css") << QByteArray("text/css")
                           << QByteArray("body");
    // The fragment looked for is the endpoint the script calls, so this row also ties the served
    // script to the server's own path.
    QTest::newRow("script") << QByteArray("/remote.js") << QByteArray("text/javascript")
                            << QByteArray("/api/state");
}

// No token is sent and no device is paired: the page must load first, since it is from the page
// that a device asks to pair.
void TestRemoteServer::pageIsServedToAnyDevice()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, content);

    const RawAnswer answer = m_http->request("GET", path);
    QCOMPARE(answer.status, 200);
    // Compared by its beginning, so that a charset may follow the type.
    QVERIFY(answer.headers.value("content-type").startsWith(type));
    QVERIFY(answer.body.contains(content));
    // Nothing of another site, and no framing by one.
    QVERIFY(answer.headers.value("content-security-policy").contains("default-src 'self'"));
    QCOMPARE(answer.headers.value("x-frame-options"), QByteArray("DENY"));
}

// The expected status depends on the path and method as well as on the token. A known endpoint
// answers 401 without a valid token, while an unknown path gives 404 and an unsupported method
// 405, paired or not being no part of the answer.
void TestRemoteServer::unpairedDeviceIsRefused_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<int>("status");

    const QByteArray body = "{\"speed\": 500}";
    // Hex digits, and more than the 32 an issued token has at least, so it has the form of a real
    // token without having been issued.
    const QByteArray unknownToken(64, 'a');
    QTest::newRow("state") << QByteArray("GET") << QByteArray("/api/state") << QByteArray() << 401;
    QTest::newRow("state, unknown token")
        << QByteArray("GET") << QByteArray("/api/state") << unknownToken << 401;
    QTest::newRow("settings by PUT")
        << QByteArray("PUT") << QByteArray("/api/settings") << QByteArray() << 401;
    QTest::newRow("settings by POST")
        << QByteArray("POST") << QByteArray("/api/settings") << QByteArray() << 401;
    QTest::newRow("settings, unknown token")
        << QByteArray("PUT") << QByteArray("/api/settings") << unknownToken << 401;
    QTest::newRow("settings, empty token")
        << QByteArray("PUT") << QByteArray("/api/settings") << QByteArray(" ") << 401;
    QTest::newRow("unknown endpoint")
        << QByteArray("POST") << QByteArray("/api/quit") << QByteArray() << 404;
    QTest::newRow("unknown file") << QByteArray("GET") << QByteArray("/../settings.conf")
                                  << QByteArray() << 404;
    QTest::newRow("other method") << QByteArray("DELETE") << QByteArray("/api/settings")
                                  << QByteArray() << 405;
}

void TestRemoteServer::unpairedDeviceIsRefused()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, token);
    QFETCH(int, status);

    // With no device stored at all, a refusal would prove less. Here a valid token exists and the
    // request does not carry it.
    QVERIFY(!pairDevice().isEmpty()); // another device is paired
    const RawAnswer answer = m_http->request(method, path, "{\"speed\": 500}", token);
    QCOMPARE(answer.status, status);
    // A refusal explains itself but gives away no state, and the speed keeps its initial 700
    // instead of the 500 the body asks for.
    QVERIFY(!jsonOf(answer).value("error").toString().isEmpty());
    QVERIFY(!answer.body.contains("\"settings\""));
    QCOMPARE(m_controller->speed(), 700);
}

// The "answer" column says who decides and how, "waitMs" how far the clock moves after that, and
// "status" what the asking device gets when it collects its ticket. The two values beginning with
// "device" need a second, already paired device, which the test recognises by that prefix.
void TestRemoteServer::pairingNeedsTheOperator_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<qint64>("waitMs");
    QTest::addColumn<int>("status");

    QTest::newRow("accepted at the display") << "display" << qint64(0) << 200;
    QTest::newRow("accepted by a paired device") << "device" << qint64(0) << 200;
    QTest::newRow("not answered yet") << "none" << qint64(0) << 202;
    QTest::newRow("refused at the display") << "refuse" << qint64(0) << 403;
    QTest::newRow("refused by a paired device") << "device refuses" << qint64(0) << 403;
    // The wait is exactly the lifetime, so a request is already over at the limit and not just
    // beyond it.
    QTest::newRow("unanswered for two minutes") << "none" << Pairing::kRequestLifetimeMs << 410;
}

// Follows one request from the phone's question to the token. The display sees the address and
// device name, the page alone gets the code, and the ticket later collects the result. A row that
// ends in 200 goes on to check the cookie, the token and the single use of the ticket.
void TestRemoteServer::pairingNeedsTheOperator()
{
    QFETCH(QString, answer);
    QFETCH(qint64, waitMs);
    QFETCH(int, status);

    const RawHttp organiser(m_server->port(), QHostAddress("127.0.0.2"));
    const QByteArray organiserToken =
        answer.startsWith(QLatin1String("device")) ? pairDevice(&organiser) : QByteArray();
    // One in the rows where a paired device answers, zero in the others, so the later checks
    // compare with this and not with a fixed number.
    const int pairedBefore = m_pairing->pairedDeviceCount();

    // The browser string is what the display's device name is taken from: this one must come out
    // as "Chrome, Android" further down.
    const RawAnswer asked = m_http->request(
        "POST", "/api/pair/request", "{}", {},
        {"User-Agent: Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 Chrome/120.0 Mobile "
         "Safari/537.36"});
    QCOMPARE(asked.status, 202);
    const QJsonObject request = jsonOf(asked);
    // In seconds, the same two minutes as kRequestLifetimeMs in the last data row.
    QCOMPARE(request.value("expiresIn").toInt(), 120);
    const QByteArray ticket = request.value("request").toString().toLatin1();
    // The ticket is what the token is handed out against, so it must be too long to guess, unlike
    // the short code an organiser has to type.
    QVERIFY(ticket.size() >= 32);
    // The display shows the request with the device's address; its code
    // is the page's alone.
    const QVariantMap shown = m_pairing->shownRequest();
    QVERIFY(!shown.contains("code"));
    QCOMPARE(m_pairing->waitingRequests().constFirst().code, request.value("code").toString());
    QCOMPARE(shown.value("address").toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(shown.value("device").toString(), QStringLiteral("Chrome, Android"));
    // Knowing the code gives nothing: there is nothing to type it into.
    QCOMPARE(m_http
                 ->request("POST", "/api/pair",
                           QJsonDocument(QJsonObject{{"code", request.value("code")}}).toJson())
                 .status,
             400);

    // JSON numbers are doubles, so the 64-bit id is converted before it goes into the body. It
    // stays exact up to 2 to the power of 53.
    const QJsonValue id = double(shown.value("id").toULongLong());
    // Accepting at the display takes the code, here in the form meant for showing, while refusing
    // takes just the id: a request can be turned away without reading the phone.
    if (answer == QLatin1String("display"))
        QVERIFY(m_pairing->acceptCode(request.value("shownCode").toString()));
    else if (answer == QLatin1String("refuse"))
        QVERIFY(m_pairing->refuse(shown.value("id").toULongLong()));
    if (answer.startsWith(QLatin1String("device"))) {
        // The paired device sees the request on its page and answers it.
        const QJsonArray waiting =
            stateFor(organiserToken).value("pairing").toObject().value("requests").toArray();
        QCOMPARE(waiting.size(), 1);
        QCOMPARE(waiting.at(0).toObject().value("code"), request.value("code"));
        // Both "device" rows reach this point. "device" sends true and ends in 200; "device
        // refuses" sends false and ends in 403.
        const bool accept = answer == QLatin1String("device");
        const QByteArray body =
            QJsonDocument(QJsonObject{{"request", id}, {"accept", accept}}).toJson();
        QCOMPARE(organiser.request("POST", "/api/pair/answer", body, organiserToken).status, 200);
        // An unpaired device cannot answer.
        QCOMPARE(m_http->request("POST", "/api/pair/answer", body).status, 401);
    }
    // Zero in all rows but the last, where it carries the unanswered request to the end of its
    // lifetime.
    m_clock->advanceMs(waitMs);

    const RawAnswer collected = collect(ticket);
    QCOMPARE(collected.status, status);
    const QByteArray cookie = collected.headers.value("set-cookie");
    // Waiting, refused or expired, the device gets no cookie and is not added to the paired ones.
    // What follows holds for accepted requests alone.
    if (status != 200) {
        QVERIFY(cookie.isEmpty());
        QCOMPARE(m_pairing->pairedDeviceCount(), pairedBefore);
        return;
    }
    // At least 128 random bits, out of reach of the page's scripts and of
    // requests another site makes, for as long as the display keeps it.
    const QRegularExpressionMatch token =
        QRegularExpression("^kolven_remote=([0-9a-f]{32,});").match(QString::fromLatin1(cookie));
    // A hex digit carries 4 bits, so the 32 digits the pattern asks for make the 128 bits. The
    // cookie is printed when the pattern does not match.
    QVERIFY2(token.hasMatch(), cookie.constData());
    QVERIFY(cookie.contains("; HttpOnly"));
    QVERIFY(cookie.contains("; SameSite=Strict"));
    // 30 days of 86400 seconds, the same thirty days after which the display forgets an unused
    // device.
    QVERIFY(cookie.contains("; Max-Age=2592000"));
    QCOMPARE(m_pairing->pairedDeviceCount(), pairedBefore + 1);
    QVERIFY(m_pairing->shownRequest().isEmpty()); // the band goes
    QCOMPARE(stateFor(token.captured(1).toLatin1()).value("status").toString(),
             m_controller->status());
    // A ticket serves once.
    QCOMPARE(collect(ticket).status, 410);
}

void TestRemoteServer::askingIsLimitedPerAddress()
{
    const RawHttp other(m_server->port(), QHostAddress("127.0.0.3"));
    QCOMPARE(m_http->request("POST", "/api/pair/request", "{}").status, 202);
    const RawAnswer again = m_http->request("POST", "/api/pair/request", "{}");
    QCOMPARE(again.status, 429);
    // Asking too soon doubled the wait.
    const qint64 waitMs = 2 * Pairing::kAskIntervalMs;
    // Retry-After counts whole seconds, the pairing's interval milliseconds.
    QCOMPARE(again.headers.value("retry-after"), QByteArray::number(waitMs / 1000));
    // Another device is not held up by the first one.
    QCOMPARE(other.request("POST", "/api/pair/request", "{}").status, 202);
    m_clock->advanceMs(waitMs);
    QCOMPARE(m_http->request("POST", "/api/pair/request", "{}").status, 202);
    // One request per address: the new one replaced the first.
    QCOMPARE(m_pairing->waitingCount(), 2);
}

// A name of another site can be made to resolve to this machine, but the browser still sends that
// name as the Host. So address literals, localhost and this machine's own names pass, and any name
// that merely contains one of them is refused.
void TestRemoteServer::hostMustNameThisDisplay_data()
{
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<int>("status");

    // Read from the machine the test runs on, so the rows fit any host. They are put in lower case
    // here, and one row sends capitals to check that case does not matter.
    const QByteArray name = QHostInfo::localHostName().toLower().toLatin1();
    const QByteArray domain = QHostInfo::localDomainName().toLower().toLatin1();
    QTest::newRow("IPv4 literal") << QByteArray("192.168.1.20:5480") << 202;
    QTest::newRow("IPv4 literal without port") << QByteArray("127.0.0.1") << 202;
    QTest::newRow("IPv6 literal") << QByteArray("[fe80::1]:5480") << 202;
    QTest::newRow("localhost") << QByteArray("localhost:5480") << 202;
    QTest::newRow("host name") << name + ":5480" << 202;
    QTest::newRow("host name, capitals") << name.toUpper() << 202;
    QTest::newRow("host name .local") << name + ".local:5480" << 202;
    // Without a domain this row would repeat the bare host name with a dot at its end, so it is
    // left out.
    if (!domain.isEmpty())
        QTest::newRow("fully qualified name") << name + '.' + domain << 202;
    QTest::newRow("host name as the first label") << name + ".evil.example" << 403;
    QTest::newRow("host name as a suffix") << "evil-" + name << 403;
    QTest::newRow("other .local name") << QByteArray("other.local") << 403;
    QTest::newRow("localhost as the first label") << QByteArray("localhost.evil.example") << 403;
    QTest::newRow("IP-like name") << QByteArray("127.0.0.1.evil.example") << 403;
    QTest::newRow("bad port") << name + ":http" << 403;
    QTest::newRow("user part") << "evil@" + name << 403;
    QTest::newRow("empty") << QByteArray() << 403;
}

// The Origin header is built from the same host as the Host header. A mismatch between the two
// would be refused for its own reason, and the row would no longer test the host name.
void TestRemoteServer::hostMustNameThisDisplay()
{
    QFETCH(QByteArray, host);
    QFETCH(int, status);

    // The pairing request is what a page of another site would be after.
    const RawAnswer answer = m_http->request("POST", "/api/pair/request", "{}", {},
                                             {"Host: " + host, "Origin: http://" + host});
    QCOMPARE(answer.status, status);
    // A refused host must leave no trace: the request is not put before the operator at all.
    QCOMPARE(m_pairing->waitingCount(), status == 202 ? 1 : 0);
}

void TestRemoteServer::pairedPagesListAndForgetDevices()
{
    const QByteArray phone = pairDevice();
    // pairDevice() moves the clock before it asks and not afterwards, so the time read here is the
    // one at which the token was handed out.
    const qint64 phonePaired = m_clock->wallMs();
    const RawHttp laptopHttp(m_server->port(), QHostAddress("127.0.0.4"));
    const QByteArray laptop = pairDevice(&laptopHttp);
    const qint64 laptopPaired = m_clock->wallMs();
    QVERIFY(!phone.isEmpty() && !laptop.isEmpty());

    QJsonArray devices = stateFor(phone).value("pairing").toObject().value("devices").toArray();
    QCOMPARE(devices.size(), 2);
    QJsonObject laptopEntry;
    for (const QJsonValue &device : devices) {
        const QJsonObject entry = device.toObject();
        QVERIFY(!entry.value("device").toString().isEmpty());
        // Entries are told apart by address, so the order of the list does not matter. The list
        // was read with the phone's token, and so the other entry must be the one marked
        // thisDevice.
        const bool isLaptop = entry.value("address").toString() == QLatin1String("127.0.0.4");
        QCOMPARE(entry.value("lastSeen").toDouble(), double(isLaptop ? laptopPaired : phonePaired));
        if (isLaptop)
            laptopEntry = entry;
        else
            QVERIFY(entry.value("thisDevice").toBool());
    }
    QVERIFY(!laptopEntry.isEmpty());
    QVERIFY(!laptopEntry.value("thisDevice").toBool());
    // Nothing in the list is a token or its hash.
    const QByteArray listed = QJsonDocument(devices).toJson();
    QVERIFY(!listed.contains(phone) && !listed.contains(laptop));
    QVERIFY(!listed.contains(QCryptographicHash::hash(laptop, QCryptographicHash::Sha256).toHex()));

    // The phone forgets the laptop alone.
    const QByteArray body =
        QJsonDocument(QJsonObject{{"device", laptopEntry.value("id")}}).toJson();
    // The same body is sent three times with three results: 200 with the new state while the
    // laptop is listed, 404 once it is gone, and 401 without a token.
    const RawAnswer forgotten = m_http->request("POST", "/api/devices/forget", body, phone);
    QCOMPARE(forgotten.status, 200);
    QCOMPARE(jsonOf(forgotten).value("pairing").toObject().value("devices").toArray().size(), 1);
    QCOMPARE(laptopHttp.request("GET", "/api/state", {}, laptop).status, 401);
    QCOMPARE(m_http->request("GET", "/api/state", {}, phone).status, 200);
    QCOMPARE(m_http->request("POST", "/api/devices/forget", body, phone).status, 404);
    QCOMPARE(m_http->request("POST", "/api/devices/forget", body).status, 401);
}

// The calendar moves twice by one millisecond less than the lifetime, nearly sixty days in all,
// and the token still works because each request renews it. A full lifetime without a request then
// ends it, and the device is removed from the count as well.
void TestRemoteServer::unusedDeviceIsForgotten()
{
    const QByteArray token = pairDevice();
    m_clock->moveCalendarMs(PairedDevices::kUnusedLifetimeMs - 1);
    QCOMPARE(m_http->request("GET", "/api/state", {}, token).status, 200);
    // Thirty days from its last use, not from its pairing.
    m_clock->moveCalendarMs(PairedDevices::kUnusedLifetimeMs - 1);
    QCOMPARE(m_http->request("GET", "/api/state", {}, token).status, 200);
    m_clock->moveCalendarMs(PairedDevices::kUnusedLifetimeMs);
    QCOMPARE(m_http->request("GET", "/api/state", {}, token).status, 401);
    QCOMPARE(m_pairing->pairedDeviceCount(), 0);
}

// The numeric rows sit on the ends of their ranges where they can, such as 100 and 2000 for the
// speed. The refusal rows take the next value outside, 99 and 2001, so the two tables together pin
// each limit from both sides.
void TestRemoteServer::settingIsAccepted_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("key");
    // A QVariant holds numbers, switches, texts and lists in one column. It compares numbers
    // across types, so a number read back from JSON matches the int given here.
    QTest::addColumn<QVariant>("value");

    QTest::newRow("speed, lowest") << QByteArray("{\"speed\": 100}") << "speed" << QVariant(100);
    QTest::newRow("speed, highest") << QByteArray("{\"speed\": 2000}") << "speed" << QVariant(2000);
    // JSON has one kind of number: 650.0 is whole and is taken as 650, while 500.5 is refused in
    // the other table.
    QTest::newRow("speed, whole float")
        << QByteArray("{\"speed\": 650.0}") << "speed" << QVariant(650);
    QTest::newRow("font ratio") << QByteArray("{\"fontRatio\": 30}") << "fontRatio" << QVariant(30);
    QTest::newRow("row height") << QByteArray("{\"rowHeight\": 150}") << "rowHeight"
                                << QVariant(150);
    QTest::newRow("screen margin")
        << QByteArray("{\"screenMargin\": 5}") << "screenMargin" << QVariant(5);
    QTest::newRow("highlight off")
        << QByteArray("{\"highlightSeconds\": 0}") << "highlightSeconds" << QVariant(0);
    QTest::newRow("advert rows") << QByteArray("{\"advertLineCount\": 31}") << "advertLineCount"
                                 << QVariant(31);
    QTest::newRow("position") << QByteArray("{\"positionChecked\": false}") << "positionChecked"
                              << QVariant(false);
    QTest::newRow("progress") << QByteArray("{\"progressChecked\": false}") << "progressChecked"
                              << QVariant(false);
    QTest::newRow("trend") << QByteArray("{\"trendChecked\": false}") << "trendChecked"
                           << QVariant(false);
    QTest::newRow("club") << QByteArray("{\"clubChecked\": true}") << "clubChecked"
                          << QVariant(true);
    QTest::newRow("marquee switch")
        << QByteArray("{\"displayMarquee\": false}") << "displayMarquee" << QVariant(false);
    // The markup must come back as the characters typed, neither removed nor escaped, and the
    // accented letter must survive the trip.
    QTest::newRow("marquee") << QByteArray("{\"marquee\": \"Finales à 14 h <b>\"}") << "marquee"
                             << QVariant(QStringLiteral("Finales à 14 h <b>"));
    // Exactly the limit; 1001 characters are refused.
    QTest::newRow("marquee, 1000 characters")
        << QByteArray("{\"marquee\": \"" + QByteArray(1000, 'x') + "\"}") << "marquee"
        << QVariant(QString(1000, QLatin1Char('x')));
    QTest::newRow("advert switch")
        << QByteArray("{\"displayAdvert\": true}") << "displayAdvert" << QVariant(true);
    QTest::newRow("full screen") << QByteArray("{\"fullScreen\": true}") << "fullScreen"
                                 << QVariant(true);
    QTest::newRow("screen kept on")
        << QByteArray("{\"keepScreenOn\": false}") << "keepScreenOn" << QVariant(false);
    QTest::newRow("categories") << QByteArray(
                                       "{\"shownCategories\": [\"Senior Homme\", \"Cadet Femme\"]}")
                                << "shownCategories"
                                << QVariant(QStringList{"Senior Homme", "Cadet Femme"});
    // "ranking" is sent twice and kept once, at its first place: the order given is the order
    // stored.
    QTest::newRow("document types")
        << QByteArray("{\"shownDocumentTypes\": [\"ranking\", \"matches\", \"ranking\"]}")
        << "shownDocumentTypes" << QVariant(QStringList{"ranking", "matches"});
}

void TestRemoteServer::settingIsAccepted()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, key);
    QFETCH(QVariant, value);

    const QByteArray token = pairDevice();
    const RawAnswer answer = m_http->request("PUT", "/api/settings", body, token);
    QCOMPARE(answer.status, 200);
    // The answer is the new state; the display and the stored value follow.
    QCOMPARE(jsonOf(answer).value("settings").toObject().value(key).toVariant(), value);
    // A setting is a property of either the controller or the list model. indexOfProperty() gives
    // -1 when the controller has none of that name, and the list model is then taken as the owner.
    QObject *owner = m_controller->metaObject()->indexOfProperty(qPrintable(key)) >= 0
                         ? static_cast<QObject *>(m_controller.get())
                         : static_cast<QObject *>(m_listModel.get());
    QCOMPARE(owner->property(qPrintable(key)), value);
    // Read through a new QSettings, under the same name as the property and the JSON key: one name
    // serves in all three places.
    QCOMPARE(QSettings().value(key), value);
}

// The "message" column is a fragment of the French error text, enough to show that the row was
// refused for the reason it tests and not for another one.
void TestRemoteServer::settingIsRefusedAndNothingChanges_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    QTest::newRow("speed too low") << QByteArray("{\"speed\": 99}") << 400 << "hors limites";
    QTest::newRow("speed too high") << QByteArray("{\"speed\": 2001}") << 400 << "hors limites";
    // Far beyond what an int can hold: it must be refused by range before it is converted.
    QTest::newRow("speed huge") << QByteArray("{\"speed\": 1e300}") << 400 << "hors limites";
    QTest::newRow("font ratio too high")
        << QByteArray("{\"fontRatio\": 101}") << 400 << "hors limites";
    QTest::newRow("row height too low")
        << QByteArray("{\"rowHeight\": 14}") << 400 << "hors limites";
    QTest::newRow("advert rows too high")
        << QByteArray("{\"advertLineCount\": 32}") << 400 << "hors limites";
    QTest::newRow("screen margin too high")
        << QByteArray("{\"screenMargin\": 6}") << 400 << "hors limites";
    QTest::newRow("highlight too long")
        << QByteArray("{\"highlightSeconds\": 31}") << 400 << "hors limites";
    // 705 lies within 100 to 2000, but between the steps of 10.
    QTest::newRow("speed off the panel's steps") << QByteArray("{\"speed\": 705}") << 400 << "pas";
    // 6 is below the limit of 31, but the steps are odd numbers: 5, 7 and so on up to 31.
    QTest::newRow("advert rows even") << QByteArray("{\"advertLineCount\": 6}") << 400 << "pas";
    QTest::newRow("speed as text") << QByteArray("{\"speed\": \"500\"}") << 400 << "entier";
    QTest::newRow("speed with a fraction") << QByteArray("{\"speed\": 500.5}") << 400 << "entier";
    QTest::newRow("switch as number")
        << QByteArray("{\"clubChecked\": 1}") << 400 << "true ou false";
    QTest::newRow("marquee as number") << QByteArray("{\"marquee\": 5}") << 400 << "texte";
    QTest::newRow("marquee too long")
        << QByteArray("{\"marquee\": \"" + QByteArray(1001, 'x') + "\"}") << 400 << "trop long";
    QTest::newRow("unknown setting") << QByteArray("{\"volume\": 3}") << 400 << "inconnu";
    // Shown in the state, changed only by pinning: never set by name.
    QTest::newRow("pinned server by name")
        << QByteArray("{\"pinnedServer\": \"127.0.0.1\"}") << 400 << "inconnu";
    // The speed is valid by itself. It must not be applied all the same: a body is taken whole or
    // not at all.
    QTest::newRow("one good, one bad")
        << QByteArray("{\"speed\": 500, \"clubChecked\": \"yes\"}") << 400 << "true ou false";
    QTest::newRow("empty object") << QByteArray("{}") << 400 << "Aucun réglage";
    QTest::newRow("array") << QByteArray("[{\"speed\": 500}]") << 400 << "objet JSON";
    QTest::newRow("not JSON") << QByteArray("speed=500") << 400 << "objet JSON";
    // The text alone fills the permitted size, and the JSON around it takes the body over the
    // limit. This is refused for its size with 413, not for the length of the message.
    QTest::newRow("oversized body")
        << QByteArray("{\"marquee\": \"" + QByteArray(HttpServer::kMaxBodyBytes, 'x') + "\"}")
        << 413 << "trop longue";
    QTest::newRow("unknown document type")
        << QByteArray("{\"shownDocumentTypes\": [\"ranking\", \"video\"]}") << 400
        << "type inconnu";
    QTest::newRow("categories as text")
        << QByteArray("{\"shownCategories\": \"Senior\"}") << 400 << "liste";
    QTest::newRow("empty category")
        << QByteArray("{\"shownCategories\": [\"\"]}") << 400 << "non vides";
    QTest::newRow("category as number")
        << QByteArray("{\"shownCategories\": [3]}") << 400 << "non vides";
    // 256 times "c" with a comma, then one more without: 257 entries.
    QTest::newRow("too many categories")
        << QByteArray("{\"shownCategories\": [" + QByteArray("\"c\",").repeated(256) + "\"c\"]}")
        << 400 << "au plus";
    QTest::newRow("pin as text") << QByteArray("{\"pinned\": \"yes\"}") << 400 << "true ou false";
    // The body is well formed, but no server is connected that could be pinned, hence 409 and not
    // 400. The speed sent with it must stay as it was too.
    QTest::newRow("pin with no server")
        << QByteArray("{\"pinned\": true, \"speed\": 500}") << 409 << "rien à épingler";
}

void TestRemoteServer::settingIsRefusedAndNothingChanges()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, message);

    // Paired before the two snapshots are taken, since pairing itself adds a device to the state
    // and to the store.
    const QByteArray token = pairDevice();
    const QJsonObject before = stateFor(token);
    const QStringList storedBefore = QSettings().allKeys();

    const RawAnswer answer = m_http->request("PUT", "/api/settings", body, token);
    QCOMPARE(answer.status, status);
    const QString error = jsonOf(answer).value("error").toString();
    QVERIFY2(error.contains(message), qPrintable(error));
    // The whole state is compared, not just the setting named, so a side effect on another one
    // shows up as well. The stored keys show that nothing was written for the first time.
    QCOMPARE(stateFor(token), before);
    QCOMPARE(QSettings().allKeys(), storedBefore);
}

void TestRemoteServer::otherPagesCannotChangeState_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("status");

    const QByteArray settings = "/api/settings";
    const QByteArray ask = "/api/pair/request";
    // A plain HTML form can send these content types to another site without the browser asking
    // first. JSON it cannot, which is why the content type is insisted on.
    QTest::newRow("form post") << settings << QByteArray("Content-Type: text/plain") << 415;
    QTest::newRow("form post, pairing")
        << ask << QByteArray("Content-Type: application/x-www-form-urlencoded") << 415;
    QTest::newRow("other origin") << settings << QByteArray("Origin: http://example.test") << 403;
    QTest::newRow("other origin, pairing")
        << ask << QByteArray("Origin: http://example.test") << 403;
    // Browsers send "null" for pages without a proper origin, such as a sandboxed frame. It names
    // no site and must not count as a missing header.
    QTest::newRow("opaque origin") << settings << QByteArray("Origin: null") << 403;
    // A name of another site pointed at this machine's address.
    QTest::newRow("other host") << settings << QByteArray("Host: results.example.test") << 403;
    QTest::newRow("other host, pairing") << ask << QByteArray("Host: results.example.test") << 403;
}

void TestRemoteServer::otherPagesCannotChangeState()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, header);
    QFETCH(int, status);

    // The token is valid, so the request fails for its header alone, as it would if a browser
    // added the cookie to another site's request.
    const QByteArray token = pairDevice();
    // Made after pairDevice(), whose own request would otherwise be counted.
    QSignalSpy requests(m_pairing.get(), &Pairing::requestsChanged);
    const RawAnswer answer = m_http->request("POST", path, "{\"speed\": 500}", token, {header});
    QCOMPARE(answer.status, status);
    QCOMPARE(m_controller->speed(), 700);
    QCOMPARE(requests.count(), 0);
}

// Reads the state before and after changes made at the display, not over HTTP. The answer must
// follow the settings, the connection, the loaded document and the window's row ceiling without
// the device pairing again.
void TestRemoteServer::stateFollowsTheDisplay()
{
    const QByteArray token = pairDevice();
    QJsonObject state = stateFor(token);
    QCOMPARE(state.value("connected").toBool(), false);
    QCOMPARE(state.value("settings").toObject().value("speed").toInt(), 700);
    // The page offers what the panel offers: the same range and steps, "+"
    // for a shorter step, and the figure the panel shows.
    QCOMPARE(state.value("limits").toObject().value("speed").toObject(),
             QJsonObject({{"min", 100}, {"max", 2000}, {"step", 10}, {"plus", -10}}));
    QCOMPARE(state.value("limits").toObject().value("fontRatio").toObject().value("plus").toInt(),
             5);
    // The setting is the length of a step and the figure rises as it gets shorter: 700 is shown as
    // 143, the slower 710 as 141.
    QCOMPARE(state.value("shown").toObject().value("speed").toInt(), 143);
    QCOMPARE(state.value("shown").toObject().value("fontRatio").toInt(), 90);
    QCOMPARE(state.value("limits").toObject().value("marquee").toObject(),
             QJsonObject({{"maxLength", 1000}}));
    // The page writes the figures and names as the panel does ("90%", not
    // a unit of its own), and finds a name for every number and switch.
    QCOMPARE(state.value("shownText").toObject().value("fontRatio").toString(),
             QStringLiteral("90%"));
    QCOMPARE(state.value("shownText").toObject().value("speed").toString(), QStringLiteral("143"));
    QCOMPARE(state.value("shownText").toObject().value("columns").toString(),
             QStringLiteral("auto"));
    const QJsonObject labels = state.value("labels").toObject();
    QCOMPARE(labels.value("fontRatio").toObject(),
             QJsonObject(
                 {{"label", "Taille de police :"}, {"name", "Taille de police"}, {"unit", "%"}}));
    const QJsonObject settings = state.value("settings").toObject();
    // Switches and settings with a shown figure need a label, or the page would have a control
    // without a name. Texts and lists are passed over, and the message prints the key at fault.
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        if (it.value().isBool() || state.value("shown").toObject().contains(it.key()))
            QVERIFY2(!labels.value(it.key()).toObject().value("label").toString().isEmpty(),
                     qPrintable(it.key()));
    }
    QCOMPARE(labels.value("marquee").toObject().value("limitNotice").toString(),
             QStringLiteral("Message limité à 1000 caractères"));

    // One press on "-" makes the list slower and so raises the value, from 700 to 710. The row
    // height goes up by one with "+", and the state must show 31.
    m_controller->settings().minus(QStringLiteral("speed"));
    m_controller->settings().plus(QStringLiteral("rowHeight"));
    m_controller->connected();
    QFile sample(QStringLiteral(":/json/democontent.json"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    m_listModel->processJsonDocument(QJsonDocument::fromJson(sample.readAll()));

    state = stateFor(token);
    QCOMPARE(state.value("connected").toBool(), true);
    QCOMPARE(state.value("status").toString(), m_controller->status());
    QCOMPARE(state.value("title").toString(), m_listModel->title());
    QVERIFY(!state.value("title").toString().isEmpty());
    QCOMPARE(state.value("documentType").toString(), m_listModel->documentType());
    // The page names the types as the display does, and offers each of them.
    const QJsonArray types = state.value("documentTypes").toArray();
    QCOMPARE(types.size(), 3);
    QCOMPARE(types.first().toObject(),
             QJsonObject(
                 {{"name", "ranking"}, {"label", "Classement"}, {"choiceLabel", "Classements"}}));
    QCOMPARE(state.value("categories").toArray().toVariantList(),
             QVariant(m_listModel->documentCategories()).toList());
    QCOMPARE(state.value("settings").toObject().value("speed").toInt(), 710);
    QCOMPARE(state.value("shown").toObject().value("speed").toInt(), 141);
    QCOMPARE(state.value("shownText").toObject().value("speed").toString(), QStringLiteral("141"));
    QCOMPARE(state.value("settings").toObject().value("rowHeight").toInt(), 31);
    // With no ceiling set, the range ends at the setting's own 150.
    QCOMPARE(state.value("limits").toObject().value("rowHeight").toObject().value("max").toInt(),
             150);

    // A narrow window draws no taller rows: the page offers none either.
    m_listModel->setRowHeightCeiling(84);
    // The ceiling replaces the upper end alone: 150 becomes 84, while the lower end and the step
    // stay.
    state = stateFor(token);
    QCOMPARE(state.value("limits").toObject().value("rowHeight").toObject(),
             QJsonObject({{"min", 15}, {"max", 84}, {"step", 1}, {"plus", 1}}));
}

void TestRemoteServer::stepsStayOnTheSteps_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("ceiling"); // the window's tallest row; 0: none
    QTest::addColumn<int>("minus");
    QTest::addColumn<int>("plus");
    // "+" is a faster list: a shorter step.
    QTest::newRow("speed") << "speed" << 700 << 0 << 710 << 690;
    // A hand-edited value: the next one on the steps either way, never past it.
    QTest::newRow("speed stored off its steps") << "speed" << 705 << 0 << 710 << 700;
    // At the end of the range "+" leads to the value itself, which the page can tell from a step
    // that changes something.
    QTest::newRow("speed at its fastest") << "speed" << 100 << 0 << 110 << 100;
    // 6 lies between two odd steps, so each button goes to its neighbour, 5 or 7, and not two
    // further to 4 or 8.
    QTest::newRow("advert rows off their steps") << "advertLineCount" << 6 << 0 << 5 << 7;
    QTest::newRow("advert rows at their most") << "advertLineCount" << 31 << 0 << 29 << 31;
    // 84 is well below the setting's 150, yet "+" stays at 84 because the window draws no taller
    // rows.
    QTest::newRow("row height at the window's tallest") << "rowHeight" << 84 << 84 << 83 << 84;
}

// The page sends what the state says its "-" and "+" reach, and the display
// takes each of them.
void TestRemoteServer::stepsStayOnTheSteps()
{
    QFETCH(QString, setting);
    QFETCH(int, stored);
    QFETCH(int, ceiling);
    QFETCH(int, minus);
    QFETCH(int, plus);
    // Sets the value on its owner directly. A request could not put 705 or 6 in place, since the
    // server refuses values off the steps, so this stands in for a hand-edited store.
    const auto store = [&](int value) {
        if (setting == QLatin1String("speed"))
            m_controller->setSpeed(value);
        else if (setting == QLatin1String("advertLineCount"))
            m_listModel->setAdvertLineCount(value);
        else
            m_listModel->setRowHeight(value);
    };
    if (ceiling > 0)
        m_listModel->setRowHeightCeiling(ceiling);
    store(stored);
    const QByteArray token = pairDevice();
    const QJsonObject steps = stateFor(token).value("steps").toObject().value(setting).toObject();
    QCOMPARE(steps, QJsonObject({{"minus", minus}, {"plus", plus}}));
    // The stored value is put back before each target, so that both are reached from the same
    // start. At an end of the range the target equals the stored value, and the server must still
    // answer 200.
    for (const int target : {minus, plus}) {
        store(stored);
        const RawAnswer answer = m_http->request(
            "PUT", "/api/settings",
            QStringLiteral("{\"%1\": %2}").arg(setting).arg(target).toUtf8(), token);
        QCOMPARE(answer.status, 200);
        QCOMPARE(jsonOf(answer).value("settings").toObject().value(setting).toInt(), target);
    }
}

// The request says just true or false, never an address: true pins the server the display is
// connected to at that moment.
void TestRemoteServer::pinsTheConnectedServer()
{
    const QByteArray token = pairDevice();
    m_controller->connected(QStringLiteral("192.168.1.10"));
    RawAnswer answer = m_http->request("PUT", "/api/settings", "{\"pinned\": true}", token);
    QCOMPARE(answer.status, 200);
    QCOMPARE(m_controller->pinnedServer(), QStringLiteral("192.168.1.10"));
    QCOMPARE(jsonOf(answer).value("settings").toObject().value("pinnedServer").toString(),
             QStringLiteral("192.168.1.10"));

    // Pinned, the display keeps its pin while the server is away.
    m_controller->disconnected(QString());
    QCOMPARE(stateFor(token).value("settings").toObject().value("pinnedServer").toString(),
             QStringLiteral("192.168.1.10"));
    // Unpinning works while the server is away, whereas pinning needs a connected one.
    answer = m_http->request("PUT", "/api/settings", "{\"pinned\": false}", token);
    QCOMPARE(answer.status, 200);
    QCOMPARE(m_controller->pinnedServer(), QString());
}

void TestRemoteServer::pairingSurvivesRestartAsAHashOnly()
{
    const QByteArray token = pairDevice();
    QVERIFY(!token.isEmpty());
    m_settings->path(); // the same store after the restart
    // The pairing is built anew and can know the device from the settings alone, so a working
    // token shows that it was stored.
    startServer();
    QVERIFY(!stateFor(token).isEmpty());

    QSettings settings;
    // All entries are joined into one text, so that the token and its hash are found wherever they
    // stand in an entry.
    const QString stored = settings.value("remoteDevices").toStringList().join(',');
    QVERIFY(!stored.contains(QString::fromLatin1(token)));
    QVERIFY(stored.contains(
        QString::fromLatin1(QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex())));
}

// Both devices pair from the same address and still get separate tokens: one address may have one
// request waiting, but any paired device stays.
void TestRemoteServer::forgettingDevicesRefusesTheirTokens()
{
    const QByteArray phone = pairDevice();
    const QByteArray laptop = pairDevice();
    QVERIFY(phone != laptop);
    QCOMPARE(m_pairing->pairedDeviceCount(), 2);
    QVERIFY(!stateFor(phone).isEmpty());
    QVERIFY(!stateFor(laptop).isEmpty());

    QSignalSpy count(m_pairing.get(), &Pairing::devicesChanged);
    m_pairing->forgetAllDevices();
    // One signal for the whole list, not one for each device.
    QCOMPARE(count.count(), 1);
    QCOMPARE(m_pairing->pairedDeviceCount(), 0);
    QCOMPARE(m_http->request("GET", "/api/state", {}, phone).status, 401);
    QCOMPARE(m_http->request("PUT", "/api/settings", "{\"speed\": 500}", laptop).status, 401);
    // Forgetting must reach the store as well, or the restarted server would accept the token
    // again.
    startServer();
    QCOMPARE(m_http->request("GET", "/api/state", {}, phone).status, 401);
}

void TestRemoteServer::requestsAreBounded()
{
    const QByteArray token = pairDevice();

    // Headers beyond the connection's memory: refused, never handled.
    const RawAnswer hugeHeader =
        m_http->request("GET", "/api/state", {}, token,
                        {"X-Filler: " + QByteArray(int(HttpServer::kConnectionMemory), 'x')});
    // RawHttp reports 0 when no answer came. The server may cut the connection or send an error,
    // and either counts as a refusal here.
    QVERIFY2(hugeHeader.status == 0 || hugeHeader.status >= 400,
             qPrintable(QString::number(hugeHeader.status)));
    QVERIFY(hugeHeader.status != 200);

    // A body without a length that runs past the limit ends the connection.
    QByteArray chunked = "PUT /api/settings HTTP/1.1\r\nHost: " + m_http->host() +
                         "\r\nContent-Type: application/json\r\nCookie: kolven_remote=" + token +
                         "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    const QByteArray piece(4096, ' ');
    // Each chunk is its size in hex, a line end, the data and a line end: 4096 is written as
    // "1000". Five of them make 20480 bytes that no header announced.
    for (int i = 0; i < 5; ++i)
        chunked += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    chunked += "0\r\n\r\n";
    QVERIFY(m_http->send(chunked).status != 200);

    // Connections from one address are limited; the server still answers
    // once they close.
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    // Takes the address's full share of connections with sockets that send nothing, so the next
    // one is refused for the number open and not for what it asks.
    for (unsigned i = 0; i < m_server->limits().connectionsPerAddress; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, m_server->port());
        QVERIFY(idle.back()->waitForConnected(5000));
    }
    QTcpSocket extra;
    // Set up before connecting, so that a quick refusal is not missed.
    QSignalSpy refused(&extra, &QTcpSocket::disconnected);
    extra.connectToHost(QHostAddress::LocalHost, m_server->port());
    QVERIFY(refused.wait(10000));
    // Destroying the sockets closes them, but the server notices a little later. The request below
    // is therefore repeated until it gets its 200.
    idle.clear();
    QTRY_COMPARE(m_http->request("GET", "/api/state", {}, token).status, 200);
}

void TestRemoteServer::slowClientsAreCutWhileAFreshOneIsServed()
{
    // Every connection one address may open, each sending a byte of its
    // headers more often than the library's idle time.
    const QHostAddress slowAddress("127.0.0.5");
    std::vector<std::unique_ptr<QTcpSocket>> slow;
    for (unsigned i = 0; i < m_server->limits().connectionsPerAddress; ++i) {
        slow.push_back(std::make_unique<QTcpSocket>());
        QVERIFY(slow.back()->bind(slowAddress));
        slow.back()->connectToHost(QHostAddress::LocalHost, m_server->port());
        QVERIFY(slow.back()->waitForConnected(5000));
        slow.back()->write("GET /api/state HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
    }
    QTimer trickle;
    connect(&trickle, &QTimer::timeout, this, [&slow] {
        for (const auto &socket : slow) {
            if (socket->state() == QAbstractSocket::ConnectedState)
                socket->write("x");
        }
    });
    // Runs in real time whenever the test waits in the event loop. The bytes keep the connections
    // from being idle, but the header is never ended, so no request is ever complete.
    trickle.start(300);

    // One more from that address is refused at once, the others being all
    // open on the server's side...
    QTcpSocket extra;
    QVERIFY(extra.bind(slowAddress));
    QSignalSpy refused(&extra, &QTcpSocket::disconnected);
    extra.connectToHost(QHostAddress::LocalHost, m_server->port());
    QVERIFY(refused.wait(10000));
    // ...while a device elsewhere is answered.
    const RawHttp fresh(m_server->port(), QHostAddress("127.0.0.6"));
    QCOMPARE(fresh.request("GET", "/").status, 200);

    // Each slow client is cut once its time for the whole request is over,
    // not before, though it never stayed idle.
    LogCapture log;
    const QString cutMessage =
        QStringLiteral("Remote page: connection closed: request not complete within %1 s")
            .arg(m_server->limits().requestMs / 1000.0);
    // At exactly the permitted time nothing is cut yet; the next second gives the server's regular
    // look at late requests its turn.
    m_clock->advanceMs(m_server->limits().requestMs);
    QCOMPARE(log.count(cutMessage), 0);
    // The server looks for late requests four times a second.
    m_clock->advanceMs(1000);
    // Several connections are cut but one line is logged, as repeats of a message are held back.
    QCOMPARE(log.count(cutMessage), 1);
    for (const auto &socket : slow)
        QTRY_COMPARE(socket->state(), QAbstractSocket::UnconnectedState);
    // Cut without an answer, since there was no complete request to answer.
    QVERIFY(slow.front()->readAll().isEmpty());
    QCOMPARE(fresh.request("GET", "/").status, 200);
}

void TestRemoteServer::crowdLeavesRoomForAFreshClient_data()
{
    QTest::addColumn<bool>("keepAlive");
    QTest::newRow("keep-alive holders, a request each") << true;
    QTest::newRow("slow headers") << false;
}

// Sixteen addresses try to open four connections each, as many as the
// server's slots: they do not get them all, and a fresh client is answered;
// those that send nothing more for a moment are closed, as others wait.
void TestRemoteServer::crowdLeavesRoomForAFreshClient()
{
    QFETCH(bool, keepAlive);

    // The library's own idle time, on the machine's clock, out of the way:
    // only the server's rule, on the test's clock, closes a connection here.
    HttpServer::Limits limits;
    limits.idleSeconds = 3600;
    // Replaces the server from startServer(). m_http still points at the old port, so this test
    // uses clients made from the new server's port.
    m_server = std::make_unique<HttpServer>(
        [this](const HttpRequest &request) { return m_api->handle(request); }, nullptr, limits,
        *m_clock);
    QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));

    const int addresses = 16;
    const int perAddress = int(m_server->limits().connectionsPerAddress);
    // The test rests on 16 times 4 being all 64 slots. If a limit changes, it stops here instead
    // of testing a crowd that no longer fills the server.
    QCOMPARE(addresses * perAddress, int(HttpServer::kMaxConnections));
    std::vector<std::unique_ptr<QTcpSocket>> crowd;
    for (int a = 0; a < addresses; ++a) {
        for (int i = 0; i < perAddress; ++i) {
            crowd.push_back(std::make_unique<QTcpSocket>());
            QVERIFY(crowd.back()->bind(QHostAddress(QStringLiteral("127.0.1.%1").arg(a + 1))));
            crowd.back()->connectToHost(QHostAddress::LocalHost, m_server->port());
            QVERIFY(crowd.back()->waitForConnected(5000));
            // The first request is complete, and HTTP/1.1 keeps the connection open after the
            // answer. The second stops in the middle of a header and waits for an answer it never
            // gets.
            crowd.back()->write(keepAlive ? "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
                                          : "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
        }
    }
    // Counts the sockets still connected on the client's side. Of 64 slots the first eight
    // addresses fill 32 with four each, and the other eight get two each, 16 more: 48 in all, the
    // three quarters waited for below.
    const auto open = [&crowd] {
        return int(std::count_if(crowd.begin(), crowd.end(), [](const auto &socket) {
            return socket->state() == QAbstractSocket::ConnectedState;
        }));
    };
    // Past half the slots, each address opens two at most.
    QTRY_VERIFY2_WITH_TIMEOUT(open() <= int(HttpServer::kMaxConnections) * 3 / 4,
                              qPrintable(QString::number(open())), 10000);
    const RawHttp fresh(m_server->port(), QHostAddress("127.0.0.6"));
    QCOMPARE(fresh.request("GET", "/").status, 200);
    if (keepAlive) {
        // Each holder had its answer, and keeps its connection.
        for (const auto &socket : crowd) {
            if (socket->state() == QAbstractSocket::ConnectedState)
                QTRY_VERIFY(socket->bytesAvailable() > 0);
        }
    }
    const int held = open();
    // The lower bound shows that the crowd was still being held, so that the closing below is due
    // to the clock and not to earlier refusals.
    QVERIFY(held >= int(HttpServer::kMaxConnections) / 2);

    // Nothing more for a moment: closed, though long before the idle time.
    LogCapture log;
    const QString closed =
        QStringLiteral("Remote page: connection closed while others wait: no request within %1 s")
            .arg(m_server->limits().crowdedRequestMs / 1000.0);
    // Stops 300 ms short of the limit, where nothing may be closed. The next 600 ms end 300 ms
    // past it, enough for the server's look at its connections every 250 ms.
    m_clock->advanceMs(m_server->limits().crowdedRequestMs - 300);
    QCOMPARE(log.count(closed), 0);
    m_clock->advanceMs(600);
    QCOMPARE(log.count(closed), 1);
    QTRY_COMPARE(open(), 0);
    QCOMPARE(fresh.request("GET", "/").status, 200);
}

// Each address has its share of requests a second: past its burst it is
// answered 429 at once, while another address is served.
void TestRemoteServer::eachAddressHasAShareOfRequests()
{
    const int burst = int(m_server->limits().requestBurst);
    int refused = 0;
    // The clock stands still during the loop, so no share is regained: of burst + 5 requests
    // exactly the last five are refused.
    for (int i = 0; i < burst + 5; ++i) {
        const RawAnswer answer = m_http->request("GET", "/");
        if (answer.status == 429) {
            ++refused;
            QCOMPARE(answer.headers.value("retry-after"), QByteArray("1"));
        } else {
            QCOMPARE(answer.status, 200);
        }
    }
    QCOMPARE(refused, 5);
    const RawHttp other(m_server->port(), QHostAddress("127.0.0.8"));
    QCOMPARE(other.request("GET", "/").status, 200);
    // A second later, a second's share again.
    m_clock->advanceMs(1000);
    // One second gives back one second's share and not the whole burst, so the request after that
    // share is refused again.
    const int share = int(m_server->limits().requestsPerSecond);
    for (int i = 0; i < share; ++i)
        QCOMPARE(m_http->request("GET", "/").status, 200);
    QCOMPARE(m_http->request("GET", "/").status, 429);
}

void TestRemoteServer::connectionFloodIsLoggedOnce()
{
    LogCapture log;
    const QHostAddress flooder("127.0.0.7");
    const int flood = 40;
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < flood; ++i) {
        sockets.push_back(std::make_unique<QTcpSocket>());
        QVERIFY(sockets.back()->bind(flooder));
        sockets.back()->connectToHost(QHostAddress::LocalHost, m_server->port());
    }
    // With four connections allowed, 36 of the 40 are refused: the first is logged at once and the
    // other 35 are counted for later.
    const int refusedCount = flood - int(m_server->limits().connectionsPerAddress);
    const auto closedCount = [&sockets] {
        return int(std::count_if(sockets.begin(), sockets.end(), [](const auto &socket) {
            return socket->state() == QAbstractSocket::UnconnectedState;
        }));
    };
    QTRY_COMPARE_WITH_TIMEOUT(closedCount(), refusedCount, 20000);

    const QString refused =
        QStringLiteral("Remote page: connection refused: %1 already open from one address")
            .arg(m_server->limits().connectionsPerAddress);
    QCOMPARE(log.count(refused), 1);
    QCOMPARE(log.messages().filter(QStringLiteral("Remote page:")).size(), 1);
    // The rest as a count, once the minute is over.
    m_server->flushLog();
    // Flushing before the interval is over must add nothing: the count would otherwise be written
    // in pieces.
    QCOMPARE(log.messages().filter(QStringLiteral("Remote page:")).size(), 1);
    m_clock->advanceMs(LogThrottle::kIntervalMs);
    m_server->flushLog();
    // One less than the refused connections, as the first has already had its own line.
    QCOMPARE(log.count(QStringLiteral("Remote page: %1 more times: connection refused: %2 already "
                                      "open from one address")
                           .arg(refusedCount - 1)
                           .arg(m_server->limits().connectionsPerAddress)),
             1);
}

// A free port of the loopback interface.
static quint16 freePort()
{
    // The probe closes when the function returns, which frees the port for the caller. A result of
    // 0 means that no port could be opened.
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

void TestRemoteServer::remoteFollowsItsSettings()
{
    // The remote's own object on the stored port, off when switched off, on
    // again when switched on, and moved with its port.
    SettingsStore &store = m_controller->settings();
    const quint16 port = freePort();
    QVERIFY(store.set("remotePort", port));
    // Separate from m_server, which goes on listening on its own port. After start(), the changes
    // below are made in the store alone, and the running object must act on each of them at once.
    RemoteControl remote(*m_controller, *m_listModel, nullptr, noInterfaces);
    QVERIFY(remote.start(QHostAddress::LocalHost));
    QVERIFY(remote.isRunning());
    QCOMPARE(remote.port(), port);
    QCOMPARE(RawHttp(port).request("GET", "/").status, 200);

    QVERIFY(store.set("remoteEnabled", false));
    QVERIFY(!remote.isRunning());
    // The status 0 stands for no answer: the port is closed and not merely refusing requests.
    QCOMPARE(RawHttp(port).request("GET", "/").status, 0);
    QVERIFY(store.set("remoteEnabled", true));
    QCOMPARE(remote.port(), port);
    QCOMPARE(RawHttp(port).request("GET", "/").status, 200);

    // Chosen while the old port is still being served, so the two cannot be the same.
    const quint16 moved = freePort();
    QVERIFY(store.set("remotePort", moved));
    QCOMPARE(remote.port(), moved);
    QCOMPARE(RawHttp(moved).request("GET", "/").status, 200);
    QCOMPARE(RawHttp(port).request("GET", "/").status, 0);

    // Stored switched off, the next start does not serve the page.
    QVERIFY(store.set("remoteEnabled", false));
    // A second object, built after the switch was stored as off, stands for the next start of the
    // program. start() returns false because of the setting, before any port is opened.
    RemoteControl next(*m_controller, *m_listModel, nullptr, noInterfaces);
    QVERIFY(!next.start(QHostAddress::LocalHost));
    QVERIFY(!next.isRunning());
    QCOMPARE(RawHttp(moved).request("GET", "/").status, 0);
}

void TestRemoteServer::takenPortIsLoggedOnce()
{
    // Kept listening for the whole test, so that the port stored below is in use when the remote
    // tries to open it.
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    QVERIFY(m_controller->settings().set("remotePort", taken.serverPort()));
    LogCapture log;
    RemoteControl remote(*m_controller, *m_listModel, nullptr, noInterfaces);
    QVERIFY(!remote.start(QHostAddress::LocalHost));
    QVERIFY(!remote.isRunning());
    const QString line = QStringLiteral("Remote page off: port %1 cannot be opened (in use?)")
                             .arg(taken.serverPort());
    // The whole list is compared: exactly this one warning and no other.
    QCOMPARE(log.messages(QtWarningMsg), QStringList{line});
    // The display goes on: its settings still change.
    m_controller->settings().minus(QStringLiteral("speed"));
    QCOMPARE(m_controller->speed(), 710);
}

// Supplies main() with an application object and runs the private slots. The moc file is included
// after it because the Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_MAIN(TestRemoteServer)
#include "tst_remoteserver.moc"
