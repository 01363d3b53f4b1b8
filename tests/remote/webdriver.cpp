/*
 * Runs chromedriver as a child process and drives a headless Chromium through it, turning calls
 * into HTTP requests on loopback. start() launches the driver, waits for its ready message and
 * opens the session whose id the later addresses carry, so it must succeed before the other calls.
 * The methods that act on an element look it up afresh by selector through find(), then name its
 * reference in a second request. All requests go through command(), where an undefined JSON value
 * means failure, while m_error keeps the message of the last failure.
 */
#include "webdriver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>

namespace {

// The key WebDriver names an element reference by.
const QString kElementKey = QStringLiteral("element-6066-11e4-a52e-4f735466cecf");

// Listening on port 0 lets the system pick an unused port. The probe closes as it goes out of
// scope, which releases the port for chromedriver to bind; 0 means that listening failed.
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

} // namespace

WebDriver::WebDriver() = default;

WebDriver::~WebDriver()
{
    // The session goes first, while the driver can still answer: deleting it closes the browser.
    // After a failed start() there is no session to delete.
    if (!m_session.isEmpty())
        command("DELETE", QString());
    // The driver must be gone before the members are destroyed, since m_profile, the browser's
    // directory, is removed before m_driver's own destructor runs. It gets 10 seconds to end by
    // itself, then is killed.
    if (m_driver.state() != QProcess::NotRunning) {
        m_driver.terminate();
        if (!m_driver.waitForFinished(10000))
            m_driver.kill();
        m_driver.waitForFinished(10000);
    }
}

bool WebDriver::start(int width, int height)
{
    m_port = freeLoopbackPort();
    m_driver.setProcessChannelMode(QProcess::MergedChannels);
    m_driver.start(
        QStringLiteral("/usr/bin/chromedriver"),
        {QStringLiteral("--port=%1").arg(m_port), QStringLiteral("--log-level=WARNING")});
    if (!m_driver.waitForStarted(10000)) {
        m_error = QStringLiteral("chromedriver cannot start (package chromium-driver)");
        return false;
    }
    QByteArray output;
    // Output arrives in pieces, so it is gathered until the whole phrase is there. The 30 seconds
    // bound each wait for more, not the whole loop; the wait also fails when the driver exits.
    while (!output.contains("started successfully")) {
        if (!m_driver.waitForReadyRead(30000)) {
            m_error =
                QStringLiteral("chromedriver did not start: ") + QString::fromLocal8Bit(output);
            return false;
        }
        output += m_driver.readAll();
    }

    const QJsonArray arguments = {
        QStringLiteral("--headless=new"),
        QStringLiteral("--no-sandbox"),
        QStringLiteral("--disable-gpu"),
        QStringLiteral("--disable-background-networking"),
        QStringLiteral("--disable-component-update"),
        QStringLiteral("--disable-sync"),
        QStringLiteral("--no-first-run"),
        QStringLiteral("--user-data-dir=") + m_profile.path(),
    };
    const QJsonObject phone{
        {QStringLiteral("deviceMetrics"), QJsonObject{{QStringLiteral("width"), width},
                                                      {QStringLiteral("height"), height},
                                                      {QStringLiteral("pixelRatio"), 2.0}}}};
    const QJsonObject options{{QStringLiteral("binary"), QStringLiteral("/usr/bin/chromium")},
                              {QStringLiteral("args"), arguments},
                              {QStringLiteral("mobileEmulation"), phone}};
    const QJsonObject capabilities{
        {QStringLiteral("alwaysMatch"),
         QJsonObject{{QStringLiteral("browserName"), QStringLiteral("chrome")},
                     {QStringLiteral("goog:chromeOptions"), options}}}};
    // m_session is still empty here, so command() posts to /session itself, which creates one.
    const QJsonValue session =
        command("POST", QString(), {{QStringLiteral("capabilities"), capabilities}});
    m_session = session.toObject().value(QLatin1String("sessionId")).toString();
    if (m_session.isEmpty()) {
        // command() leaves an empty message when the answer held none, for instance when no
        // connection was made.
        if (m_error.isEmpty())
            m_error = QStringLiteral("no browser session");
        return false;
    }
    return true;
}

bool WebDriver::open(const QString &url)
{
    return !command("POST", QStringLiteral("/url"), {{QStringLiteral("url"), url}}).isUndefined();
}

QString WebDriver::find(const QString &cssSelector)
{
    const QJsonValue element = command("POST", QStringLiteral("/element"),
                                       {{QStringLiteral("using"), QStringLiteral("css selector")},
                                        {QStringLiteral("value"), cssSelector}});
    // A failed lookup gives an undefined value, whose object is empty, so the reference comes out
    // as an empty text.
    return element.toObject().value(kElementKey).toString();
}

bool WebDriver::isDisplayed(const QString &cssSelector)
{
    const QString element = find(cssSelector);
    return !element.isEmpty() &&
           command("GET", QStringLiteral("/element/%1/displayed").arg(element)).toBool();
}

bool WebDriver::isSelected(const QString &cssSelector)
{
    const QString element = find(cssSelector);
    return !element.isEmpty() &&
           command("GET", QStringLiteral("/element/%1/selected").arg(element)).toBool();
}

QString WebDriver::text(const QString &cssSelector)
{
    const QString element = find(cssSelector);
    return element.isEmpty()
               ? QString()
               : command("GET", QStringLiteral("/element/%1/text").arg(element)).toString();
}

QJsonValue WebDriver::property(const QString &cssSelector, const QString &name)
{
    const QString element = find(cssSelector);
    return element.isEmpty()
               ? QJsonValue(QJsonValue::Undefined)
               : command("GET", QStringLiteral("/element/%1/property/%2").arg(element, name));
}

bool WebDriver::click(const QString &cssSelector)
{
    const QString element = find(cssSelector);
    return !element.isEmpty() &&
           !command("POST", QStringLiteral("/element/%1/click").arg(element)).isUndefined();
}

// The keys are added to what the field already holds; nothing is cleared first.
bool WebDriver::type(const QString &cssSelector, const QString &text)
{
    const QString element = find(cssSelector);
    return !element.isEmpty() && !command("POST", QStringLiteral("/element/%1/value").arg(element),
                                          {{QStringLiteral("text"), text}})
                                      .isUndefined();
}

QByteArray WebDriver::screenshot()
{
    return QByteArray::fromBase64(
        command("GET", QStringLiteral("/screenshot")).toString().toLatin1());
}

QJsonValue WebDriver::command(const QByteArray &method, const QString &path,
                              const QJsonObject &body)
{
    QString url = QStringLiteral("http://127.0.0.1:%1/session").arg(m_port);
    if (!m_session.isEmpty())
        url += QLatin1Char('/') + m_session + path;
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // WebDriver wants a JSON object in a POST even for a command without parameters, so an empty
    // body goes out as {}.
    const QByteArray payload = method == "GET" || method == "DELETE"
                                   ? QByteArray()
                                   : QJsonDocument(body).toJson(QJsonDocument::Compact);
    QNetworkReply *reply = m_network.sendCustomRequest(request, method, payload);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // The spy only sees signals sent after it was made, so a reply that has already finished must
    // not be waited for. wait() runs the event loop for up to 60 seconds.
    if (!reply->isFinished() && !finished.wait(60000)) {
        reply->abort();
        reply->deleteLater();
        m_error = QStringLiteral("WebDriver command timed out: ") + QString::fromLatin1(method) +
                  QLatin1Char(' ') + path;
        return QJsonValue(QJsonValue::Undefined);
    }
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    const bool failed = reply->error() != QNetworkReply::NoError;
    reply->deleteLater();
    const QJsonValue value = answer.value(QLatin1String("value"));
    // The driver reports errors with an HTTP error status and a message inside the value, so the
    // body is read even then.
    if (failed) {
        m_error = value.toObject().value(QLatin1String("message")).toString();
        return QJsonValue(QJsonValue::Undefined);
    }
    // A command that returns nothing gives null: success all the same.
    return value.isUndefined() ? QJsonValue(QJsonValue::Null) : value;
}
