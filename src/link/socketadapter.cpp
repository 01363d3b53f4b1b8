#include "socketadapter.h"

#include <QDebug>
#include <QJsonParseError>
#include <QSignalBlocker>

#include <utility>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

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

SocketAdapter::SocketAdapter(LinkTimings timings, qsizetype documentLimit,
                             HostLookup::Resolver resolver)
    : m_timings(timings)
    , m_framer(documentLimit)
    , m_resolver(std::move(resolver))
{
    m_attemptTimer.setSingleShot(true);
    m_attemptTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_attemptTimer, &QTimer::timeout, this, &SocketAdapter::failAttempt);
    connect(&m_socket, &QTcpSocket::connected, this, &SocketAdapter::attemptSucceeded);
    // Queued: the socket may not take a new connection from inside its own
    // error signal.
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &SocketAdapter::attemptError,
            Qt::QueuedConnection);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &SocketAdapter::noteConnectionError);
    connect(&m_socket, &QTcpSocket::disconnected, this, &SocketAdapter::disconnectedFromServer);
    connect(&m_socket, &QTcpSocket::readyRead, this, &SocketAdapter::read);
}

SocketAdapter::~SocketAdapter()
{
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
    if (m_closing)
        return;
    const Endpoint endpoint{host, port};
    switch (m_state) {
    case State::Connected:
        // Announcements keep coming while a connection is open.
        return;
    case State::LookingUp:
    case State::Connecting:
        // Only the newest endpoint is worth a try once this attempt ends.
        if (endpoint == m_attempt)
            m_nextAttempt.reset();
        else
            m_nextAttempt = endpoint;
        return;
    case State::Idle:
        startAttempt(endpoint);
        return;
    }
}

void SocketAdapter::startAttempt(const Endpoint &endpoint)
{
    m_attempt = endpoint;
    resetSocket();
    // A document cut off by the end of the previous connection would spoil
    // the first one of the next.
    m_framer.clear();

    // Connecting to the low 16 bits of a wrong port would reach some other
    // service.
    if (!isTcpPort(endpoint.port)) {
        failAttempt();
        return;
    }
    m_attemptTimer.start(m_timings.connectTimeout);
    QHostAddress address;
    if (address.setAddress(endpoint.host)) {
        connectToAddresses({address});
        return;
    }
    m_state = State::LookingUp;
    m_lookup = std::make_unique<HostLookup>(m_resolver, endpoint.host, this,
                                            [this](const QList<QHostAddress> &addresses) {
                                                if (addresses.isEmpty())
                                                    failAttempt();
                                                else
                                                    connectToAddresses(addresses);
                                            });
}

void SocketAdapter::connectToAddresses(const QList<QHostAddress> &addresses)
{
    m_state = State::Connecting;
    m_remainingAddresses = addresses;
    m_socket.connectToHost(m_remainingAddresses.takeFirst(), quint16(m_attempt.port));
}

void SocketAdapter::attemptSucceeded()
{
    if (m_state != State::Connecting)
        return;
    m_attemptTimer.stop();
    m_remainingAddresses.clear();
    m_nextAttempt.reset();
    m_state = State::Connected;
    m_connectionError.clear();
    watchForSilence();
    setConnectedFlag(true, m_attempt.host);
    emit connected(m_attempt.host);
}

void SocketAdapter::watchForSilence()
{
    // The display never sends, and a server that lost its power or its cable
    // sends nothing more, not even the end of the connection: without these
    // the display would wait for it for good. The kernel asks the server for
    // a sign of life after a silence; no answer ends the connection with an
    // error, as does data the kernel could not deliver within the same time.
    m_socket.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    const int descriptor = int(m_socket.socketDescriptor());
    const auto setTcpOption = [descriptor](int option, int value) {
        if (::setsockopt(descriptor, IPPROTO_TCP, option, &value, sizeof value) != 0)
            qWarning() << "Cannot set TCP option" << option << "on the data connection";
    };
    setTcpOption(TCP_KEEPIDLE, int(m_timings.keepAliveIdle.count()));
    setTcpOption(TCP_KEEPINTVL, int(m_timings.keepAliveInterval.count()));
    setTcpOption(TCP_KEEPCNT, m_timings.keepAliveProbes);
    setTcpOption(TCP_USER_TIMEOUT, int(m_timings.silenceLimit().count()));
}

void SocketAdapter::noteConnectionError(QAbstractSocket::SocketError error)
{
    // A server that closes the connection does so on purpose; any other error
    // on an open connection means the server went silent or out of reach.
    if (m_state == State::Connected && error != QAbstractSocket::RemoteHostClosedError)
        m_connectionError = m_socket.errorString();
}

void SocketAdapter::attemptError()
{
    // Queued: the error may belong to an attempt that has ended since.
    if (m_state != State::Connecting || m_socket.state() != QAbstractSocket::UnconnectedState)
        return;
    if (m_remainingAddresses.isEmpty()) {
        failAttempt();
        return;
    }
    resetSocket();
    m_socket.connectToHost(m_remainingAddresses.takeFirst(), quint16(m_attempt.port));
}

void SocketAdapter::failAttempt()
{
    qCritical() << "Cannot connect to KOLVEN !";
    // A socket left open by a failed attempt would make every later
    // announcement look like a duplicate: the display would stay deaf.
    endAttempt();
    emit disconnected(attemptFailedText(m_attempt.host, m_attempt.port));
    if (m_nextAttempt && !m_closing) {
        const Endpoint next = *m_nextAttempt;
        m_nextAttempt.reset();
        startAttempt(next);
    }
}

void SocketAdapter::endAttempt()
{
    m_attemptTimer.stop();
    m_lookup.reset();
    m_remainingAddresses.clear();
    resetSocket();
    m_state = State::Idle;
}

void SocketAdapter::resetSocket()
{
    // Nobody listens to the socket while it is being reset.
    const QSignalBlocker blocker(&m_socket);
    // Ends a connection or an attempt still under way. A socket in the middle
    // of one refuses a new connectToHost() (with a warning of Qt's), so this
    // comes first.
    m_socket.abort();
    // abort() does nothing to a socket that is already unconnected, such as
    // one whose attempt failed, and leaves it open: starting a connection
    // takes it through a full abort, pending data discarded and device
    // closed.
    if (m_socket.isOpen()) {
        m_socket.connectToHost(QString(), 0);
        m_socket.abort();
    }
}

void SocketAdapter::disconnectedFromServer()
{
    if (m_state != State::Connected)
        return;
    if (!m_connectionError.isEmpty())
        qWarning().noquote() << QStringLiteral("Lost the results server %1: %2")
                                    .arg(m_attempt.host, m_connectionError);
    m_connectionError.clear();
    // What the connection read is told before its end, not a second later
    // among the next connection's lines.
    flushPacedLogs();
    qDebug() << "Disconnecting from server";
    m_socket.close();
    m_framer.clear();
    m_state = State::Idle;
    setConnectedFlag(false);
    emit disconnected(QStringLiteral("Déconnecté de KOLVEN serveur"));
}

void SocketAdapter::read()
{
    const qint64 available = m_socket.bytesAvailable();
    if (available <= 0)
        return;
    ++m_readCounts.reads;
    m_readCounts.bytes += available;
    while (m_socket.bytesAvailable() > 0) {
        if (frameUpToEndOfDocument() == DocumentFramer::Outcome::Complete)
            handleCompleteDocument();
    }
    m_readLog.counted();
}

bool SocketAdapter::logReads()
{
    if (m_readCounts.reads == 0)
        return false;
    const ReadCounts counts = std::exchange(m_readCounts, ReadCounts());
    qDebug().noquote() << QStringLiteral("Read %1 bytes in %2 reads: %3 documents, %4 not JSON")
                              .arg(counts.bytes)
                              .arg(counts.reads)
                              .arg(counts.documents)
                              .arg(counts.notJson);
    return true;
}

// The first of each second, with the same pace as the reads: a server sending
// garbage costs a line a second, and one bad document is logged at once.
bool SocketAdapter::logParseError()
{
    if (m_parseError.text.isEmpty())
        return false;
    const ParseError error = std::exchange(m_parseError, ParseError());
    qDebug() << "Parsing error: " << error.text << " offset: " << error.offset;
    return true;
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
    ++m_readCounts.documents;
    if (document.isNull()) {
        ++m_readCounts.notJson;
        if (m_parseError.text.isEmpty())
            m_parseError = {error.errorString(), error.offset};
        m_parseErrorLog.counted();
        return;
    }
    setLastDocument(document);
    emit incomingJsonDocument(document);
}

void SocketAdapter::close()
{
    qDebug() << "Closing SocketAdapter";
    m_closing = true;
    m_nextAttempt.reset();
    // An attempt under way ends at once, quietly: the program is ending.
    if (m_state == State::LookingUp || m_state == State::Connecting)
        endAttempt();
    // An open connection ends here, and disconnectedFromServer() runs before
    // closed() is emitted.
    m_socket.close();
    emit closed();
}

void SocketAdapter::threadFinished()
{
    // The socket's notifiers belong to the adapter's thread and must be
    // released there, whether or not close() ran. The program is ending:
    // nobody listens for the end of the connection.
    m_attemptTimer.stop();
    flushPacedLogs();
    m_lookup.reset();
    m_socket.disconnect(this);
    m_socket.abort();
    std::lock_guard<std::mutex> lock(m_mutex);
}

void SocketAdapter::flushPacedLogs()
{
    m_readLog.flush();
    m_parseErrorLog.flush();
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
