/*
 * Carries the newest document from the posting thread to the mailbox's own thread at a limited
 * pace. post() fills the single waiting slot and queues arrived(), which calls deliver() or has
 * m_pace call it later. m_mutex guards the slot and the drop count; the delivery times are touched
 * in the mailbox's thread alone and need no lock.
 */
#include "documentmailbox.h"

#include "socketadapter.h"

#include <QDebug>

DocumentMailbox::DocumentMailbox(const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_pace(clock, [this] { deliver(); })
    , m_dropLog([this] { return logDropped(); }, this)
{}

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
        QMetaObject::invokeMethod(this, &DocumentMailbox::arrived, Qt::QueuedConnection);
}

void DocumentMailbox::arrived()
{
    // The delivery already scheduled will take whatever is newest by then.
    if (m_pace.isActive())
        return;
    // After a delivery at 500 ms, an arrival at 530 ms waits until 600 ms, while one at 620 ms
    // goes out at once.
    const qint64 due = m_lastDeliveryNs + kMinIntervalMs * Clock::kNsPerMs;
    if (m_deliveredBefore && m_clock.nowNs() < due)
        m_pace.startAt(due);
    else
        deliver();
}

void DocumentMailbox::deliver()
{
    std::optional<QJsonDocument> document;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Emptying the slot lets the next post() queue arrived() again.
        document.swap(m_waiting);
    }
    m_deliveredBefore = true;
    m_lastDeliveryNs = m_clock.nowNs();
    m_dropLog.counted();
    if (document)
        emit delivered(*document);
}

bool DocumentMailbox::logDropped()
{
    qint64 dropped = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::swap(dropped, m_droppedSinceLog);
    }
    if (dropped == 0)
        return false;
    qWarning().noquote() << QStringLiteral(
                                "Dropped %1 documents: newer ones arrived before they were shown")
                                .arg(dropped);
    return true;
}
