#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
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
    // Requests leave from `source`, a loopback address, so that a test can
    // speak as several devices.
    explicit RawHttp(quint16 port, const QHostAddress &source = QHostAddress::LocalHost)
        : m_port(port)
        , m_source(source)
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
    QHostAddress m_source;
};
