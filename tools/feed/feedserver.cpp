/*
 * Serves the current document over TCP and announces the service by UDP, all from the event loop
 * of one thread. One timer moves m_current through the documents and sends each new one to the
 * viewers in m_viewers; another repeats the announcement. A viewer is sent the current document on
 * connecting, so it need not wait for the next turn. The list of documents must not be empty,
 * since m_current is used as an index without a check.
 */
#include "feedserver.h"

#include "link/announcement.h"
#include "link/documentframer.h"

#include <QTcpSocket>

#include <cstdio>

namespace {

void say(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    // Scripts read this through a pipe: every line must be there at once.
    std::fflush(stdout);
}

} // namespace

FeedServer::FeedServer(const QList<DocumentPlaylist::Document> &documents,
                       const FeedOptions &options)
    : m_documents(documents)
    , m_options(options)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FeedServer::acceptViewers);
    connect(&m_playTimer, &QTimer::timeout, this, &FeedServer::playNextDocument);
    connect(&m_announceTimer, &QTimer::timeout, this, &FeedServer::announce);
}

bool FeedServer::start(QString *error)
{
    if (!m_server.listen(m_options.listenAddress, m_options.port)) {
        *error = QStringLiteral("cannot listen on %1 port %2: %3")
                     .arg(m_options.listenAddress.toString(), QString::number(m_options.port),
                          m_server.errorString());
        return false;
    }
    // Prints the port really taken: with port 0 in the options, the number is known only once
    // listen() has succeeded.
    say(QStringLiteral("listening on port %1").arg(port()));
    say(QStringLiteral("announcing %1,%2 to %3 port %4")
            .arg(m_options.announcedHost, QString::number(port()), m_options.announceTo.toString(),
                 QString::number(m_options.announcePort)));
    say(QStringLiteral("current document: %1").arg(m_documents.at(m_current).name));
    // A single document never changes, so viewers get it once, on connecting.
    if (m_documents.size() > 1)
        m_playTimer.start(m_options.intervalMs);
    m_announceTimer.start(m_options.announceIntervalMs);
    // The timer first fires after a whole interval; this call lets viewers hear of the service at
    // once.
    announce();
    return true;
}

void FeedServer::stop()
{
    m_playTimer.stop();
    m_announceTimer.stop();
    m_server.close();
    // Disconnecting may signal at once and lead to forgetViewer(), which takes the socket out of
    // m_viewers; the loop therefore walks a copy.
    const QList<QTcpSocket *> viewers = m_viewers;
    for (QTcpSocket *viewer : viewers)
        viewer->disconnectFromHost();
}

void FeedServer::acceptViewers()
{
    // One signal may stand for several waiting connections, so they are taken until none is left.
    while (QTcpSocket *viewer = m_server.nextPendingConnection()) {
        m_viewers.append(viewer);
        connect(viewer, &QTcpSocket::disconnected, this, [this, viewer] { forgetViewer(viewer); });
        say(QStringLiteral("viewer connected: %1").arg(describe(viewer)));
        sendCurrentDocument(viewer);
    }
}

void FeedServer::forgetViewer(QTcpSocket *viewer)
{
    // A viewer no longer in the list has been dealt with, so it is neither reported nor deleted
    // twice.
    if (!m_viewers.removeOne(viewer))
        return;
    say(QStringLiteral("viewer gone: %1").arg(describe(viewer)));
    // This runs inside a signal of the socket itself, so the deletion has to wait for the event
    // loop.
    viewer->deleteLater();
}

void FeedServer::sendCurrentDocument(QTcpSocket *viewer)
{
    const DocumentPlaylist::Document &document = m_documents.at(m_current);
    viewer->write(document.bytes);
    // The end byte follows each document, as the TCP stream itself does not show where one stops.
    viewer->write(&DocumentFramer::kEndOfDocument, 1);
    say(QStringLiteral("sent %1 to %2").arg(document.name, describe(viewer)));
}

void FeedServer::playNextDocument()
{
    // With three documents m_current goes 0, 1, 2 and back to 0. With --once it stays at 2, where
    // later viewers still get the last document.
    if (m_current + 1 < m_documents.size()) {
        ++m_current;
    } else if (m_options.loop) {
        m_current = 0;
    } else {
        m_playTimer.stop();
        say(QStringLiteral("every document played once; serving the last one"));
        return;
    }
    say(QStringLiteral("current document: %1").arg(m_documents.at(m_current).name));
    for (QTcpSocket *viewer : qAsConst(m_viewers))
        sendCurrentDocument(viewer);
}

void FeedServer::announce()
{
    const Announcement announcement{m_options.announcedHost, port()};
    const QByteArray datagram = announcement.toDatagram(QStringLiteral("feed"));
    m_announcer.writeDatagram(datagram, m_options.announceTo, m_options.announcePort);
}

QString FeedServer::describe(const QTcpSocket *viewer)
{
    return QStringLiteral("%1 port %2")
        .arg(viewer->peerAddress().toString(), QString::number(viewer->peerPort()));
}
