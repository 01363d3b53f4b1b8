#include "socketadapter.h"

#include <QDebug>
#include <QJsonParseError>

namespace {

bool isTcpPort(int port)
{
    return port >= 1 && port <= 65535;
}

QString attemptFailedText(const QString &host, int port)
{
    return QStringLiteral("Délai dépassé pour se connecter à KOLVEN serveur (hote=%0, port=%1)")
        .arg(host, QString::number(port));
}

} // namespace

SocketAdapter::SocketAdapter(qsizetype documentLimit)
    : m_framer(documentLimit)
{
    moveToThread(this);
    m_socket.moveToThread(this);
    connect(&m_socket, &QTcpSocket::disconnected, this, &SocketAdapter::disconnectedFromServer);
    connect(&m_socket, &QTcpSocket::readyRead, this, &SocketAdapter::read);
    // The socket's notifiers belong to this thread and must be released there,
    // before the thread ends, whether or not close() ran.
    connect(this, &QThread::finished, this, &SocketAdapter::releaseSocket, Qt::DirectConnection);
    start(QThread::InheritPriority);
}

SocketAdapter::~SocketAdapter()
{
    quit();
    wait();
    // Pairs with the lock taken as the thread ends: an ordering that
    // ThreadSanitizer can see, unlike the one inside QThread::wait().
    std::lock_guard<std::mutex> lock(m_mutex);
}

bool SocketAdapter::isConnected() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connected;
}

QString SocketAdapter::connectedHost() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connectedHost;
}

QJsonDocument SocketAdapter::lastDocument() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastDocument;
}

void SocketAdapter::connectToServer(QString host, int port)
{
    // Announcements keep coming while a connection is open or being made.
    if (m_socket.isOpen() || m_closing)
        return;

    resetSocket();
    // A document cut off by the end of the previous connection would spoil
    // the first one of the next.
    m_framer.clear();

    if (!attemptConnection(host, port)) {
        failAttempt(host, port);
        return;
    }
    setConnectedFlag(true, host);
    emit connected(host);
}

bool SocketAdapter::attemptConnection(const QString &host, int port)
{
    // Connecting to the low 16 bits of a wrong port would reach some other
    // service.
    if (!isTcpPort(port))
        return false;
    m_socket.connectToHost(host, quint16(port), QIODevice::ReadWrite,
                           QAbstractSocket::AnyIPProtocol);
    return m_socket.waitForConnected(kConnectTimeoutMs);
}

void SocketAdapter::failAttempt(const QString &host, int port)
{
    qCritical() << "Cannot connect to KOLVEN !";
    // A socket left open by a failed attempt would make every later
    // announcement look like a duplicate: the display would stay deaf.
    resetSocket();
    emit disconnected(attemptFailedText(host, port));
}

void SocketAdapter::resetSocket()
{
    // abort() alone leaves an unconnected socket open: starting a connection
    // first takes it through a full abort, pending data discarded and device
    // closed.
    m_socket.connectToHost(QString(), 0);
    m_socket.abort();
}

void SocketAdapter::disconnectedFromServer()
{
    qDebug() << "Disconnecting from server";
    m_socket.close();
    m_framer.clear();
    setConnectedFlag(false);
    emit disconnected(QStringLiteral("Déconnecté de KOLVEN serveur"));
}

void SocketAdapter::read()
{
    qDebug() << "Reading from socket";
    for (;;) {
        const qint64 available = m_socket.bytesAvailable();
        if (available <= 0)
            return;
        qDebug() << available << "bytes are available in socket";
        if (frameUpToEndOfDocument() == DocumentFramer::Outcome::Complete)
            handleCompleteDocument();
    }
}

DocumentFramer::Outcome SocketAdapter::frameUpToEndOfDocument()
{
    // Peek, then skip what the framer took: the bytes after a document stay
    // in the socket and are counted again for the next one. Bounded pieces
    // keep a burst of many small documents from being copied over and over.
    constexpr qint64 kPieceSize = 64 * 1024;
    for (;;) {
        const QByteArray piece = m_socket.peek(qMin(m_socket.bytesAvailable(), kPieceSize));
        if (piece.isEmpty())
            return DocumentFramer::Outcome::NeedMore;
        const DocumentFramer::Step step = m_framer.consume(piece.constData(), piece.size());
        m_socket.skip(step.consumed);
        if (step.outcome != DocumentFramer::Outcome::NeedMore)
            return step.outcome;
    }
}

void SocketAdapter::handleCompleteDocument()
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(m_framer.takeDocument(), &error);
    if (document.isNull()) {
        qDebug() << "Parsing error: " << error.errorString() << " offset: " << error.offset;
        return;
    }
    setLastDocument(document);
    emit incomingJsonDocument(document);
}

void SocketAdapter::close()
{
    qDebug() << "Closing SocketAdapter";
    m_closing = true;
    // An open connection ends here, and disconnectedFromServer() runs before
    // closed() is emitted.
    m_socket.close();
    emit closed();
}

void SocketAdapter::releaseSocket()
{
    // The program is ending: nobody listens for the end of the connection.
    m_socket.disconnect(this);
    m_socket.abort();
    std::lock_guard<std::mutex> lock(m_mutex);
}

void SocketAdapter::setConnectedFlag(bool connected, const QString &host)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connected = connected;
    m_connectedHost = host;
}

void SocketAdapter::setLastDocument(const QJsonDocument &document)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lastDocument = document;
}
