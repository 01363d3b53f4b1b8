#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>

// One complete request as the HTTP server hands it to the main thread.
struct HttpRequest
{
    QByteArray method;
    // The path without the query.
    QByteArray path;
    // Header names in lower case.
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;
    // The address the request came from.
    QHostAddress peer;

    QByteArray header(const QByteArray &lowerCaseName) const
    {
        return headers.value(lowerCaseName);
    }
};
