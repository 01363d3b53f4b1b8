/*
 * Holds one table entry per kind of message, and message() and flush() both work on it under the
 * same mutex, sharing logCount() to report a count and restart its interval.
 */
#include "logthrottle.h"

#include <QDebug>

namespace {

// Kinds of message are few (the library's format strings and ours); this
// bounds the table should a message carry something variable.
constexpr int kMaxKinds = 64;

} // namespace

LogThrottle::LogThrottle(const Clock &clock)
    : m_clock(clock)
{}

void LogThrottle::message(const QString &kind, const QString &text)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const qint64 now = m_clock.nowMs();
    auto it = m_kinds.find(kind);
    if (it == m_kinds.end()) {
        // Once the table is full, a new kind is dropped without a log line; known kinds go on
        // being counted.
        if (m_kinds.size() >= kMaxKinds)
            return;
        m_kinds.insert(kind, Kind{text, now, 0});
        qDebug().noquote() << "Remote page:" << text;
        return;
    }
    ++it->unlogged;
    if (now - it->loggedAt >= kIntervalMs)
        logCount(*it, now);
}

void LogThrottle::flush()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const qint64 now = m_clock.nowMs();
    for (Kind &kind : m_kinds) {
        if (kind.unlogged > 0 && now - kind.loggedAt >= kIntervalMs)
            logCount(kind, now);
    }
}

// The caller holds m_mutex and has made sure the count is above zero.
void LogThrottle::logCount(Kind &kind, qint64 now)
{
    qDebug().noquote()
        << QStringLiteral("Remote page: %1 more times: %2").arg(kind.unlogged).arg(kind.text);
    kind.unlogged = 0;
    kind.loggedAt = now;
}
