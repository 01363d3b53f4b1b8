#include "documentmailbox.h"

#include "socketadapter.h"

#include <QDebug>

DocumentMailbox::DocumentMailbox(QObject *parent)
    : QObject(parent)
    , m_dropLogTimer(this)
{
    m_dropLogTimer.setSingleShot(true);
    connect(&m_dropLogTimer, &QTimer::timeout, this, &DocumentMailbox::logDropped);
}

void DocumentMailbox::attach(SocketAdapter &adapter)
{
    connect(&adapter, &SocketAdapter::incomingJsonDocument, this, &DocumentMailbox::post,
            Qt::DirectConnection);
}

void DocumentMailbox::post(const QJsonDocument &document)
{
    bool wasEmpty = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wasEmpty = !m_waiting.has_value();
        if (!wasEmpty)
            ++m_droppedSinceLog;
        m_waiting = document;
    }
    // One delivery is queued for as long as a document waits.
    if (wasEmpty)
        QMetaObject::invokeMethod(this, &DocumentMailbox::deliver, Qt::QueuedConnection);
}

void DocumentMailbox::deliver()
{
    std::optional<QJsonDocument> document;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        document.swap(m_waiting);
    }
    if (!m_dropLogTimer.isActive())
        logDropped();
    if (document)
        emit delivered(*document);
}

void DocumentMailbox::logDropped()
{
    qint64 dropped = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::swap(dropped, m_droppedSinceLog);
    }
    if (dropped == 0)
        return;
    qWarning().noquote() << QStringLiteral(
                                "Dropped %1 documents: newer ones arrived before they were shown")
                                .arg(dropped);
    // The next count waits a second, and is logged then even if no document
    // comes after it.
    m_dropLogTimer.start(kDropLogIntervalMs);
}
