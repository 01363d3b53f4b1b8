/*
 * Builds HTTP/1.1 requests as raw bytes, sends each over a new TCP connection and splits what
 * comes back into status, headers and body. request() only assembles text and passes it to send(),
 * which blocks its caller while the event loop runs. A failed bind or connection and an
 * unrecognisable answer all give the default answer, status 0.
 */
#include "rawhttp.h"

#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpSocket>

RawAnswer RawHttp::send(const QByteArray &request) const
{
    QTcpSocket socket;
    if (!socket.bind(m_source))
        return {};
    socket.connectToHost(QHostAddress::LocalHost, m_port);
    if (!socket.waitForConnected(10000))
        return {};
    socket.write(request);
    // The request asks the server to close the connection after its answer.
    // Its thread hands each request to this thread's event loop: wait in the
    // loop, not in the socket.
    if (socket.state() == QAbstractSocket::ConnectedState) {
        QSignalSpy closed(&socket, &QTcpSocket::disconnected);
        // A timeout does not end the call: what has arrived by then is still parsed.
        closed.wait(20000);
    }
    const QByteArray received = socket.readAll();

    RawAnswer answer;
    const int end = received.indexOf("\r\n\r\n");
    if (!received.startsWith("HTTP/1.") || end < 0)
        return answer;
    // Each line but the last keeps its '\r' here; trimmed() drops it from the header values.
    const QList<QByteArray> lines = received.left(end).split('\n');
    // "HTTP/1.1 404 Not Found" gives 404; a status line without a second word gives 0.
    answer.status = lines.first().split(' ').value(1).toInt();
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines.at(i).indexOf(':');
        if (colon > 0)
            answer.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                  lines.at(i).mid(colon + 1).trimmed());
    }
    answer.body = received.mid(end + 4);
    return answer;
}

RawAnswer RawHttp::request(const QByteArray &method, const QByteArray &path, const QByteArray &body,
                           const QByteArray &token, const QList<QByteArray> &extraHeaders) const
{
    // A header the test gives replaces the one a browser would send.
    const auto given = [&extraHeaders](const QByteArray &name) {
        for (const QByteArray &header : extraHeaders) {
            // The colon ends the name, so "Hostname: x" does not count as Host.
            if (header.toLower().startsWith(name.toLower() + ':'))
                return true;
        }
        return false;
    };
    QByteArray text = method + ' ' + path + " HTTP/1.1\r\nConnection: close\r\n";
    if (!given("Host"))
        text += "Host: " + host() + "\r\n";
    if (method == "POST" || method == "PUT") {
        if (!given("Origin"))
            text += "Origin: http://" + host() + "\r\n";
        if (!given("Content-Type"))
            text += "Content-Type: application/json\r\n";
        text += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    }
    if (!token.isEmpty())
        text += "Cookie: kolven_remote=" + token + "\r\n";
    for (const QByteArray &header : extraHeaders)
        text += header + "\r\n";
    // The empty line ends the headers. A body given with GET is still sent, but without a
    // Content-Length unless `extraHeaders` has one.
    return send(text + "\r\n" + body);
}

QByteArray RawHttp::host() const
{
    return "127.0.0.1:" + QByteArray::number(m_port);
}
