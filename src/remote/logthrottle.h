#pragma once

#include "clock/clock.h"

#include <QHash>
#include <QString>

#include <mutex>

// Keeps a message repeated by a flood of clients from flooding the log: the
// first of each kind is logged as it is, the next ones only counted, and the
// count logged at most once a minute while they go on. Safe to call from any
// thread.
class LogThrottle
{
public:
    static constexpr qint64 kIntervalMs = 60 * 1000;

    explicit LogThrottle(const Clock &clock = Clock::machine());

    // `kind` groups the repeats (a format string, say); `text` is logged.
    void message(const QString &kind, const QString &text);
    // Logs the counts whose minute is over; a timer calls it.
    void flush();

private:
    struct Kind
    {
        QString text;
        qint64 loggedAt = 0;
        int unlogged = 0;
    };
    void logCount(Kind &kind, qint64 now);

    const Clock &m_clock;
    // A standard mutex, whose order the thread sanitizer sees (Qt's own is
    // not built for it).
    std::mutex m_mutex;
    QHash<QString, Kind> m_kinds;
};
