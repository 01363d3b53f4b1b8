/*
 * Listens, keeps the newest accepted connection as the viewer, and writes to or aborts that one on
 * the test's call.
 */
#include "fakeresultsserver.h"

#include "link/documentframer.h"

#include <QSignalSpy>
#include <QTest>

FakeResultsServer::FakeResultsServer(const QHostAddress &address)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeResultsServer::acceptViewer);
    // Port 0 lets the kernel pick a free one, which port() then reports.
    m_server.listen(address, 0);
}

void FakeResultsServer::acceptViewer()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        ++m_connectionCount;
        m_viewer = socket;
    }
}

bool FakeResultsServer::waitForViewer()
{
    if (m_viewer)
        return true;
    QSignalSpy spy(&m_server, &QTcpServer::newConnection);
    // The slot connected in the constructor runs before the spy's, so the viewer is set once the
    // wait succeeds.
    return spy.wait(10000) || m_viewer;
}

bool FakeResultsServer::hasViewerKnocked()
{
    m_server.waitForNewConnection(0);
    acceptViewer();
    return m_connectionCount > 0;
}

void FakeResultsServer::send(const QList<QByteArray> &chunks)
{
    if (!m_viewer)
        return;
    for (const QByteArray &chunk : chunks) {
        m_viewer->write(chunk);
        m_viewer->flush();
        // Drains the socket's buffer without an event loop; an error or ten silent seconds ends
        // it.
        while (m_viewer->bytesToWrite() > 0 && m_viewer->waitForBytesWritten(10000)) {
        }
    }
}

void FakeResultsServer::sendDocument(const QByteArray &document)
{
    send(document + DocumentFramer::kEndOfDocument);
}

void FakeResultsServer::dropViewer()
{
    if (!m_viewer)
        return;
    m_viewer->abort();
    m_viewer->deleteLater();
    m_viewer = nullptr;
}
