#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// What the main thread answers to one request.
struct HttpResponse
{
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    // Extra headers, beyond the content type and the ones every answer carries.
    QList<QPair<QByteArray, QByteArray>> headers;

    static HttpResponse json(int status, const QJsonObject &object);
    // {"error": message}: the page shows the message as it is.
    static HttpResponse error(int status, const QString &message);
};
