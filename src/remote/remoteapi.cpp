#include "remoteapi.h"

#include "controller/controller.h"
#include "controller/displaysettings.h"
#include "model/listmodel.h"
#include "pairing.h"
#include "remotesetting.h"
#include "settingsrequest.h"

#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A paired device's cookie lasts as long as browsers keep one.
const QByteArray kCookieAttributes =
    QByteArrayLiteral("; Path=/; Max-Age=34560000; HttpOnly; SameSite=Strict");

HttpResponse notPaired()
{
    return HttpResponse::error(401, QStringLiteral("Cet appareil n'est pas appairé"));
}

// The host name of the request, without its port and brackets.
QString hostName(const QByteArray &host)
{
    QString name = QString::fromLatin1(host).trimmed().toLower();
    if (name.startsWith(QLatin1Char('['))) {
        const int end = name.indexOf(QLatin1Char(']'));
        return end < 0 ? QString() : name.mid(1, end - 1);
    }
    const int colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.left(colon);
}

// The page is reached by an address of this machine or by its own name; any
// other name is a page elsewhere whose name was pointed at this machine.
bool isOwnHost(const QByteArray &host)
{
    const QString name = hostName(host);
    if (name.isEmpty())
        return false;
    if (!QHostAddress(name).isNull() || name == QLatin1String("localhost"))
        return true;
    const QString local = QHostInfo::localHostName().toLower();
    return !local.isEmpty() && name.section(QLatin1Char('.'), 0, 0) == local;
}

// A browser names the page that sent a request; it must be this display's own.
bool isSameOrigin(const HttpRequest &request)
{
    const QByteArray origin = request.header("origin");
    if (origin.isEmpty())
        return true;
    return origin.toLower() == "http://" + request.header("host").toLower();
}

bool isJson(const HttpRequest &request)
{
    const QByteArray type = request.header("content-type").split(';').first().trimmed().toLower();
    return type == "application/json";
}

QByteArray cookie(const HttpRequest &request, const QByteArray &name)
{
    const QList<QByteArray> pairs = request.header("cookie").split(';');
    for (const QByteArray &pair : pairs) {
        const int equals = pair.indexOf('=');
        if (equals > 0 && pair.left(equals).trimmed() == name)
            return pair.mid(equals + 1).trimmed();
    }
    return {};
}

QJsonObject limitsOf(const IntSetting &setting)
{
    return {{QStringLiteral("min"), setting.minimum},
            {QStringLiteral("max"), setting.maximum},
            {QStringLiteral("step"), setting.step}};
}

} // namespace

RemoteApi::RemoteApi(Controller &controller, ListModel &listModel, Pairing &pairing)
    : m_controller(controller)
    , m_listModel(listModel)
    , m_pairing(pairing)
{}

HttpResponse RemoteApi::handle(const HttpRequest &request)
{
    if (!isOwnHost(request.header("host")))
        return HttpResponse::error(403, QStringLiteral("Adresse inconnue de cet écran"));

    const QByteArray &path = request.path;
    const bool read = request.method == "GET" || request.method == "HEAD";
    const bool write = request.method == "POST" || request.method == "PUT";

    if (!path.startsWith("/api/")) {
        if (!read)
            return HttpResponse::error(405, QStringLiteral("Méthode refusée"));
        return page(path);
    }

    static const QByteArrayList writePaths = {"/api/pair/request", "/api/pair", "/api/settings"};
    if (path == "/api/state") {
        if (!read)
            return HttpResponse::error(405, QStringLiteral("Méthode refusée"));
        if (!isPaired(request))
            return notPaired();
        return HttpResponse::json(200, state());
    }
    if (!writePaths.contains(path))
        return HttpResponse::error(404, QStringLiteral("Introuvable"));
    if (!write)
        return HttpResponse::error(405, QStringLiteral("Méthode refusée"));
    if (!isSameOrigin(request))
        return HttpResponse::error(403, QStringLiteral("Requête venue d'une autre page"));
    if (!isJson(request))
        return HttpResponse::error(415, QStringLiteral("Corps JSON attendu (application/json)"));

    if (path == "/api/pair/request")
        return requestCode();
    if (path == "/api/pair")
        return tryCode(request);
    if (!isPaired(request))
        return notPaired();
    return changeSettings(request);
}

HttpResponse RemoteApi::page(const QByteArray &path) const
{
    struct Asset
    {
        const char *path;
        const char *resource;
        const char *type;
    };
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

HttpResponse RemoteApi::requestCode()
{
    if (m_pairing.requestCode() == Pairing::CodeRequest::Blocked)
        return HttpResponse::error(
            429, QStringLiteral("Trop de codes erronés : réessayez dans une minute"));
    return HttpResponse::json(
        202, {{QStringLiteral("expiresIn"), int(Pairing::kCodeLifetimeMs / 1000)}});
}

HttpResponse RemoteApi::tryCode(const HttpRequest &request)
{
    const QJsonValue code =
        QJsonDocument::fromJson(request.body).object().value(QLatin1String("code"));
    if (!code.isString())
        return HttpResponse::error(400, QStringLiteral("Corps attendu : {\"code\": \"123456\"}"));
    QByteArray token;
    switch (m_pairing.tryCode(code.toString(), &token)) {
    case Pairing::Attempt::Paired: {
        HttpResponse response = HttpResponse::json(200, {{QStringLiteral("paired"), true}});
        response.headers.append(
            {"Set-Cookie", kCookieName + QByteArray("=") + token + kCookieAttributes});
        return response;
    }
    case Pairing::Attempt::Wrong:
        return HttpResponse::error(403, QStringLiteral("Code incorrect"));
    case Pairing::Attempt::NoCode:
        return HttpResponse::error(403,
                                   QStringLiteral("Aucun code en cours : demandez-en un nouveau"));
    case Pairing::Attempt::Blocked:
        break;
    }
    return HttpResponse::error(429,
                               QStringLiteral("Trop de codes erronés : réessayez dans une minute"));
}

HttpResponse RemoteApi::changeSettings(const HttpRequest &request)
{
    const SettingsRequest::Result result = SettingsRequest::parse(request.body);
    if (!result.accepted())
        return HttpResponse::error(400, result.error);
    // Checked before anything changes, like the values themselves.
    if (result.changes.value(QStringLiteral("pinned")).toBool() &&
        m_controller.connectedServer().isEmpty())
        return HttpResponse::error(
            409, QStringLiteral("Aucun serveur de résultats connecté : rien à épingler"));
    apply(result.changes);
    return HttpResponse::json(200, state());
}

bool RemoteApi::isPaired(const HttpRequest &request) const
{
    return m_pairing.isPaired(cookie(request, kCookieName));
}

QJsonObject RemoteApi::state() const
{
    QJsonObject settings;
    QJsonObject limits;
    for (const RemoteSetting &setting : RemoteSetting::all()) {
        if (setting.read)
            settings.insert(setting.name, setting.read(m_controller, m_listModel));
        if (setting.limits)
            limits.insert(setting.name, limitsOf(*setting.limits));
    }
    return {
        {QStringLiteral("connected"), m_controller.isConnected()},
        {QStringLiteral("status"), m_controller.status()},
        {QStringLiteral("title"), m_listModel.title()},
        {QStringLiteral("documentType"), m_listModel.documentType()},
        {QStringLiteral("server"), m_controller.connectedServer()},
        {QStringLiteral("categories"),
         QJsonArray::fromStringList(m_listModel.documentCategories())},
        {QStringLiteral("settings"), settings},
        {QStringLiteral("limits"), limits},
    };
}

void RemoteApi::apply(const QVariantMap &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (const RemoteSetting *setting = RemoteSetting::writable(it.key()))
            setting->write(m_controller, m_listModel, it.value());
    }
}
