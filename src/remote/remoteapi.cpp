/*
 * Serves the remote page and its JSON calls. handle() filters by host, path, method, origin and
 * body type, then passes on asking to pair and collecting the answer, and requires a paired
 * device's cookie for the other calls. On success those answer with state(), read after the
 * change, so that one answer is enough to redraw the page; a device that forgets itself gets a
 * short reply instead. The controller, list model and pairing are held by reference and must
 * outlive this object.
 */
#include "remoteapi.h"

#include "browsername.h"
#include "controller/controller.h"
#include "hostcheck.h"
#include "model/displaysettings.h"
#include "model/documenttype.h"
#include "model/listmodel.h"
#include "model/settinglabels.h"
#include "pagecontrols.h"
#include "pairing.h"
#include "remotesetting.h"
#include "settingsrequest.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A paired device's cookie lasts as long as the display keeps an unused
// device.
const QByteArray kCookieAttributes =
    "; Path=/; Max-Age=" + QByteArray::number(PairedDevices::kUnusedLifetimeMs / 1000) +
    "; HttpOnly; SameSite=Strict";

HttpResponse notPaired()
{
    return HttpResponse::error(401, QStringLiteral("Cet appareil n'est pas appairé"));
}

// A browser names the page that sent a request; it must be this display's own.
bool isSameOrigin(const HttpRequest &request)
{
    const QByteArray origin = request.header("origin");
    // A request without an Origin header passes, as not every client sends one.
    if (origin.isEmpty())
        return true;
    // The Host header carries the port when it is not the default, so a page from another port of
    // the same host fails, as does an origin of "null".
    return origin.toLower() == "http://" + request.header("host").toLower();
}

bool isJson(const HttpRequest &request)
{
    // Parameters are cut off, so "application/json; charset=utf-8" passes. An HTML form cannot
    // send this type, and for a script of another site the browser must first ask leave with a
    // preflight request.
    const QByteArray type = request.header("content-type").split(';').first().trimmed().toLower();
    return type == "application/json";
}

QByteArray cookie(const HttpRequest &request, const QByteArray &name)
{
    const QList<QByteArray> pairs = request.header("cookie").split(';');
    for (const QByteArray &pair : pairs) {
        const int equals = pair.indexOf('=');
        // Only the first "=" splits the pair, so in "a=1; b=2=3" the value of b is "2=3"; the trim
        // removes the space after the semicolon. A pair with no name is skipped, and the first
        // match wins.
        if (equals > 0 && pair.left(equals).trimmed() == name)
            return pair.mid(equals + 1).trimmed();
    }
    return {};
}

// The highest value of a number the display can show now.
int highestOf(const RemoteSetting &setting, const Controller &controller)
{
    const IntSetting &number = *setting.limits;
    // With limits of 1 to 20, a highest of 30 gives 20 and one of 0 gives 1, so the result stays
    // within the setting's own limits.
    return setting.highest ? qBound(number.minimum, setting.highest(controller), number.maximum)
                           : number.maximum;
}

// What the page's steppers and fields need to offer only what the display
// accepts: a number's range, its step and the change its "+" makes; a text's
// length.
QJsonObject limitsOf(const RemoteSetting &setting, const Controller &controller)
{
    if (setting.limits) {
        const IntSetting &number = *setting.limits;
        const int highest = highestOf(setting, controller);
        return {{QStringLiteral("min"), number.minimum},
                {QStringLiteral("max"), highest},
                {QStringLiteral("step"), number.step},
                {QStringLiteral("plus"), number.plusStep()}};
    }
    // Text that cannot be written gets no length, and state() leaves the empty object out.
    if (setting.kind == RemoteSetting::Kind::Text && setting.write)
        return {{QStringLiteral("maxLength"), setting.maxSize}};
    return {};
}

// Every document type with its names: the one the document and a stored
// choice carry, and what the operator reads of a document and in a choice.
QJsonArray documentTypes()
{
    QJsonArray types;
    for (const DocumentType::Type type : DocumentType::all()) {
        types.append(QJsonObject{{QStringLiteral("name"), DocumentType::wireName(type)},
                                 {QStringLiteral("label"), DocumentType::label(type)},
                                 {QStringLiteral("choiceLabel"), DocumentType::choiceLabel(type)}});
    }
    return types;
}

} // namespace

RemoteApi::RemoteApi(Controller &controller, ListModel &listModel, Pairing &pairing)
    : m_controller(controller)
    , m_listModel(listModel)
    , m_pairing(pairing)
{}

HttpResponse RemoteApi::handle(const HttpRequest &request)
{
    // This comes before everything else: a page loaded under a foreign name that leads to this
    // display would have matching Origin and Host headers, and the same-origin test alone would
    // let it through.
    if (!HostCheck::isOwnHost(request.header("host")))
        return HttpResponse::error(403, QStringLiteral("Adresse inconnue de cet écran"));

    const QByteArray &path = request.path;
    const bool read = request.method == "GET" || request.method == "HEAD";
    const bool write = request.method == "POST" || request.method == "PUT";

    if (!path.startsWith("/api/")) {
        if (!read)
            return HttpResponse::error(405, QStringLiteral("Méthode refusée"));
        return page(path);
    }

    static const QByteArrayList writePaths = {"/api/pair/request", "/api/pair", "/api/pair/answer",
                                              "/api/devices/forget", "/api/settings"};
    if (path == "/api/state") {
        if (!read)
            return HttpResponse::error(405, QStringLiteral("Méthode refusée"));
        const QString device = deviceOf(request);
        if (device.isEmpty())
            return notPaired();
        return HttpResponse::json(200, state(device));
    }
    // The path is tested before the method, so an unknown path under "/api/" gives 404 whatever
    // the method, while a GET on "/api/pair" gives 405.
    if (!writePaths.contains(path))
        return HttpResponse::error(404, QStringLiteral("Introuvable"));
    if (!write)
        return HttpResponse::error(405, QStringLiteral("Méthode refusée"));
    if (!isSameOrigin(request))
        return HttpResponse::error(403, QStringLiteral("Requête venue d'une autre page"));
    if (!isJson(request))
        return HttpResponse::error(415, QStringLiteral("Corps JSON attendu (application/json)"));

    // These two come before the cookie test, since a device that is still asking has no token to
    // show.
    if (path == "/api/pair/request")
        return askToPair(request);
    if (path == "/api/pair")
        return collectPairing(request);
    const QString device = deviceOf(request);
    if (device.isEmpty())
        return notPaired();
    if (path == "/api/pair/answer")
        return answerPairing(request, device);
    if (path == "/api/devices/forget")
        return forgetDevice(request, device);
    // Only "/api/settings" is left at this point. A path added to writePaths without its own
    // branch would end here too.
    return changeSettings(request, device);
}

HttpResponse RemoteApi::page(const QByteArray &path) const
{
    struct Asset
    {
        const char *path;
        const char *resource;
        const char *type;
    };
    // The request's path is only compared with this table and never becomes a file name, so a path
    // outside the table ends in the 404.
    static const Asset assets[] = {
        {"/", ":/remote/index.html", "text/html; charset=utf-8"},
        {"/index.html", ":/remote/index.html", "text/html; charset=utf-8"},
        {"/remote.css", ":/remote/remote.css", "text/css; charset=utf-8"},
        {"/remote.js", ":/remote/remote.js", "text/javascript; charset=utf-8"},
    };
    for (const Asset &asset : assets) {
        if (path != asset.path)
            continue;
        QFile file(QString::fromLatin1(asset.resource));
        if (!file.open(QIODevice::ReadOnly))
            break;
        HttpResponse response;
        response.contentType = asset.type;
        response.body = file.readAll();
        return response;
    }
    return HttpResponse::error(404, QStringLiteral("Introuvable"));
}

HttpResponse RemoteApi::askToPair(const HttpRequest &request)
{
    const Pairing::Ask ask =
        m_pairing.ask(request.peer, BrowserName::describe(request.header("user-agent")));
    switch (ask.outcome) {
    case Pairing::AskOutcome::Waiting:
        return HttpResponse::json(
            202, {{QStringLiteral("request"), QString::fromLatin1(ask.ticket)},
                  {QStringLiteral("code"), ask.code},
                  {QStringLiteral("shownCode"), Pairing::shownCode(ask.code)},
                  {QStringLiteral("expiresIn"), int(Pairing::kRequestLifetimeMs / 1000)}});
    case Pairing::AskOutcome::TooSoon: {
        // Rounded up: 4001 ms becomes 5 s. Rounded down, a device that obeyed would come back too
        // early, and Pairing::ask() would then lengthen its wait.
        const int seconds = int((ask.retryInMs + 999) / 1000);
        HttpResponse response = HttpResponse::json(
            429, {{QStringLiteral("error"),
                   QStringLiteral("Nouvelle demande possible dans %1 s").arg(seconds)},
                  {QStringLiteral("retryIn"), seconds}});
        response.headers.append({"Retry-After", QByteArray::number(seconds)});
        return response;
    }
    case Pairing::AskOutcome::Full:
        break;
    }
    return HttpResponse::error(
        503, QStringLiteral("Trop de demandes d'appairage en cours : réessayez plus tard"));
}

HttpResponse RemoteApi::collectPairing(const HttpRequest &request)
{
    const QJsonValue ticket =
        QJsonDocument::fromJson(request.body).object().value(QLatin1String("request"));
    // Tickets have 32 digits, so the bound of 64 leaves them room and keeps long text from being
    // hashed.
    if (!ticket.isString() || ticket.toString().size() > 64)
        return HttpResponse::error(400, QStringLiteral("Corps attendu : {\"request\": \"…\"}"));
    QByteArray token;
    switch (m_pairing.claim(ticket.toString().toLatin1(), &token)) {
    case Pairing::Claim::Waiting:
        return HttpResponse::json(202, {{QStringLiteral("waiting"), true}});
    case Pairing::Claim::Paired: {
        HttpResponse response = HttpResponse::json(200, {{QStringLiteral("paired"), true}});
        // The token travels in the cookie alone, not in the body. HttpOnly keeps it from the
        // page's scripts, and SameSite=Strict keeps the browser from sending it with requests that
        // start on other sites.
        response.headers.append(
            {"Set-Cookie", kCookieName + QByteArray("=") + token + kCookieAttributes});
        return response;
    }
    case Pairing::Claim::Refused:
        return HttpResponse::error(403, QStringLiteral("Demande refusée"));
    case Pairing::Claim::Unknown:
        // A ticket already used ends here too, as claim() drops a request once its outcome is
        // told.
        break;
    }
    return HttpResponse::error(
        410, QStringLiteral("Demande expirée ou remplacée : faites une nouvelle demande"));
}

HttpResponse RemoteApi::answerPairing(const HttpRequest &request, const QString &deviceId)
{
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QJsonValue id = body.value(QLatin1String("request"));
    const QJsonValue accept = body.value(QLatin1String("accept"));
    // Both types are checked, since a missing "accept" would otherwise read as false and refuse
    // the request.
    if (!id.isDouble() || !accept.isBool())
        return HttpResponse::error(
            400, QStringLiteral("Corps attendu : {\"request\": 1, \"accept\": true}"));
    // JSON numbers are read as doubles. A negative one becomes 0, an id no request has, so it ends
    // in the 404 below.
    const quint64 number = quint64(qMax(0.0, id.toDouble()));
    // refuse() is used rather than refuseShown(): the caller names its request by id, so the band
    // and its settling time play no part.
    const bool answered = accept.toBool() ? m_pairing.accept(number) : m_pairing.refuse(number);
    if (!answered)
        return HttpResponse::error(404, QStringLiteral("Cette demande n'attend plus de réponse"));
    return HttpResponse::json(200, state(deviceId));
}

HttpResponse RemoteApi::forgetDevice(const HttpRequest &request, const QString &deviceId)
{
    const QJsonValue id =
        QJsonDocument::fromJson(request.body).object().value(QLatin1String("device"));
    if (!id.isString())
        return HttpResponse::error(400, QStringLiteral("Corps attendu : {\"device\": \"…\"}"));
    if (!m_pairing.forgetDevice(id.toString()))
        return HttpResponse::error(404, QStringLiteral("Appareil inconnu"));
    // A device that forgets itself is no longer paired.
    if (id.toString() == deviceId)
        return HttpResponse::json(200, {{QStringLiteral("forgotten"), true}});
    return HttpResponse::json(200, state(deviceId));
}

HttpResponse RemoteApi::changeSettings(const HttpRequest &request, const QString &deviceId)
{
    const SettingsRequest::Result result = SettingsRequest::parse(request.body);
    if (!result.accepted())
        return HttpResponse::error(400, result.error);
    // Checked before anything changes, like the values themselves.
    if (result.changes.value(QStringLiteral("pinned")).toBool() &&
        m_controller.connectedServer().isEmpty())
        return HttpResponse::error(
            409, QStringLiteral("Aucun serveur de résultats connecté : rien à épingler"));
    // By now the whole request has been accepted, which matters since apply() reports no failure
    // and undoes nothing. The state is read after it, so the answer reflects the settings once the
    // changes are written.
    apply(result.changes);
    return HttpResponse::json(200, state(deviceId));
}

QString RemoteApi::deviceOf(const HttpRequest &request) const
{
    return m_pairing.deviceOf(cookie(request, kCookieName), request.peer);
}

QJsonObject RemoteApi::pairingState(const QString &deviceId) const
{
    QJsonArray requests;
    for (const Pairing::Request &request : m_pairing.waitingRequests()) {
        // The codes go out in this list, so it must reach paired devices only; handle() checks the
        // cookie before any call that leads here. The time left is rounded up, so a request with 1
        // ms to go reads 1 s, not 0.
        requests.append(QJsonObject{
            {QStringLiteral("id"), double(request.id)},
            {QStringLiteral("address"), request.address},
            {QStringLiteral("device"), request.device},
            {QStringLiteral("code"), request.code},
            {QStringLiteral("shownCode"), Pairing::shownCode(request.code)},
            {QStringLiteral("expiresIn"), int((m_pairing.expiresIn(request) + 999) / 1000)},
        });
    }
    QJsonArray devices;
    for (const PairedDevices::Device &device : m_pairing.pairedDevices().devices()) {
        devices.append(QJsonObject{
            {QStringLiteral("id"), device.id},
            {QStringLiteral("device"), device.description},
            {QStringLiteral("address"), device.address},
            {QStringLiteral("lastSeen"), double(device.lastSeen)},
            {QStringLiteral("thisDevice"), device.id == deviceId},
        });
    }
    return {{QStringLiteral("requests"), requests}, {QStringLiteral("devices"), devices}};
}

QJsonObject RemoteApi::state(const QString &deviceId) const
{
    QJsonObject settings;
    QJsonObject shown;
    QJsonObject shownText;
    QJsonObject steps;
    QJsonObject limits;
    for (const RemoteSetting &setting : RemoteSetting::all()) {
        if (setting.read)
            settings.insert(setting.name, setting.read(m_controller, m_listModel));
        if (setting.limits && setting.read) {
            // A setting may have a separate reader for its shown figure; without one, the figure
            // comes from the plain reader. "settings" carries the plain value in both cases.
            const RemoteSetting::Reader read = setting.shown ? setting.shown : setting.read;
            const int figure = read(m_controller, m_listModel).toInt();
            shown.insert(setting.name, figure);
            shownText.insert(setting.name, SettingLabels::valueText(setting.name, figure));
            const IntSetting &number = *setting.limits;
            // The steps start from the plain value, not from the figure above, because the page
            // sends the target back as the new value. Starting from the figure would make a jump
            // whenever the two differ.
            const int value = setting.read(m_controller, m_listModel).toInt();
            const int highest = highestOf(setting, m_controller);
            steps.insert(
                setting.name,
                QJsonObject{{QStringLiteral("minus"), number.remoteTarget(value, false, highest)},
                            {QStringLiteral("plus"), number.remoteTarget(value, true, highest)}});
        }
        // This stands outside the block for numbers, so that writable texts get their limits too.
        const QJsonObject settingLimits = limitsOf(setting, m_controller);
        if (!settingLimits.isEmpty())
            limits.insert(setting.name, settingLimits);
    }
    // Built at the first call and then kept, which suits only what does not change while the
    // program runs; limits and steps depend on the controller and are made anew at each call.
    static const QJsonObject labels = SettingLabels::json();
    static const QJsonArray controls = PageControls::json();
    return {
        {QStringLiteral("connected"), m_controller.isConnected()},
        {QStringLiteral("status"), m_controller.status()},
        {QStringLiteral("title"), m_listModel.title()},
        {QStringLiteral("documentType"), m_listModel.documentType()},
        {QStringLiteral("documentTypes"), documentTypes()},
        {QStringLiteral("server"), m_controller.connectedServer()},
        {QStringLiteral("categories"),
         QJsonArray::fromStringList(m_listModel.documentCategories())},
        {QStringLiteral("settings"), settings},
        {QStringLiteral("shown"), shown},
        // The figures with their units and the settings' names, as the
        // panel writes them: the page writes none of its own.
        {QStringLiteral("shownText"), shownText},
        {QStringLiteral("labels"), labels},
        // The page's steppers and check boxes, which it builds from these.
        {QStringLiteral("controls"), controls},
        {QStringLiteral("limits"), limits},
        // Where each number's "-" and "+" take it: the page sends these.
        {QStringLiteral("steps"), steps},
        {QStringLiteral("pairing"), pairingState(deviceId)},
    };
}

void RemoteApi::apply(const QVariantMap &changes)
{
    // A QVariantMap is walked in the order of its keys, not of the request body: with "b" before
    // "a" in the body, "a" is still written first.
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (const RemoteSetting *setting = RemoteSetting::writable(it.key()))
            setting->write(m_controller, m_listModel, it.value());
    }
}
