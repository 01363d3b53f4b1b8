#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

// A test client that writes requests byte for byte (so that a test can send
// what no browser would: a foreign Host, oversized headers, a body without
// its length) and reads the answer until the server closes the connection.
struct RawAnswer
{
    // 0 when the server closed the connection without answering.
    int status = 0;
    // Header names in lower case; repeated headers keep the last value.
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;
};

class RawHttp
{
public:
    explicit RawHttp(quint16 port)
        : m_port(port)
    {}

    // Sends `request` as it is.
    RawAnswer send(const QByteArray &request) const;
    // A well-formed request from this display's own page on loopback; a
    // non-empty `token` is sent in the pairing cookie.
    RawAnswer request(const QByteArray &method, const QByteArray &path, const QByteArray &body = {},
                      const QByteArray &token = {},
                      const QList<QByteArray> &extraHeaders = {}) const;
    QByteArray host() const;

private:
    quint16 m_port;
};
