#pragma once

#include "clock/clock.h"
#include "clock/clocktimer.h"
#include "logpace.h"

#include <QJsonDocument>
#include <QObject>

#include <mutex>
#include <optional>

class SocketAdapter;

// Hands documents from the thread that reads them to the thread that shows
// them, keeping only the newest one waiting. Each document replaces the whole
// picture, so one that a newer document overtakes before the receiving thread
// got to it would only be shown to be replaced at once: it is dropped and
// counted instead, and the count is logged at most once a second. However fast
// documents arrive, at most one waits, and one is delivered every
// kMinIntervalMs at most.
class DocumentMailbox : public QObject
{
    Q_OBJECT

public:
    // A picture replaced sooner is seen by nobody, and each document shown
    // costs a conversion and a log line: a flood costs the display ten
    // documents a second.
    static constexpr qint64 kMinIntervalMs = 100;

    explicit DocumentMailbox(const Clock &clock = Clock::machine(), QObject *parent = nullptr);

    // Takes every document of the adapter, in the adapter's thread.
    void attach(SocketAdapter &adapter);
    // Safe from any thread.
    void post(const QJsonDocument &document);

signals:
    // Emitted in the mailbox's own thread.
    void delivered(QJsonDocument document);

private:
    // In the mailbox's thread: delivers now, or once the interval since the
    // last delivery is over.
    void arrived();
    void deliver();
    bool logDropped();

    const Clock &m_clock;
    ClockTimer m_pace;
    bool m_deliveredBefore = false;
    qint64 m_lastDeliveryNs = 0;

    std::mutex m_mutex;
    std::optional<QJsonDocument> m_waiting;
    qint64 m_droppedSinceLog = 0;
    LogPace m_dropLog;
};
