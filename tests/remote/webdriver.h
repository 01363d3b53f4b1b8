#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Debian's Chromium, headless, driven through its driver's WebDriver
// protocol (JSON over HTTP on loopback). Every command waits in the event
// loop, so that the display's own objects go on working meanwhile.
class WebDriver
{
public:
    WebDriver();
    ~WebDriver();

    // Starts the driver and a browser with a fresh profile and a phone-sized
    // window; false with `error()` set when either cannot start.
    bool start(int width, int height);
    QString error() const { return m_error; }

    bool open(const QString &url);
    // The element's reference, or an empty text when no element matches.
    QString find(const QString &cssSelector);
    bool isDisplayed(const QString &cssSelector);
    bool isSelected(const QString &cssSelector);
    QString text(const QString &cssSelector);
    // The element's DOM property `name` (a field's maxLength, say).
    QJsonValue property(const QString &cssSelector, const QString &name);
    bool click(const QString &cssSelector);
    bool type(const QString &cssSelector, const QString &text);
    // The visible part of the page as PNG.
    QByteArray screenshot();

private:
    // The command's "value", or an undefined value when it failed.
    QJsonValue command(const QByteArray &method, const QString &path, const QJsonObject &body = {});

    QProcess m_driver;
    QTemporaryDir m_profile;
    QNetworkAccessManager m_network;
    quint16 m_port = 0;
    QString m_session;
    QString m_error;
};
