#include "logpace.h"

LogPace::LogPace(std::function<bool()> log, QObject *parent)
    : QObject(parent)
    , m_log(std::move(log))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &LogPace::intervalOver);
}

void LogPace::counted()
{
    if (!m_timer.isActive())
        intervalOver();
}

void LogPace::flush()
{
    m_timer.stop();
    m_log();
}

void LogPace::intervalOver()
{
    // A second with nothing to log ends the pace: the next count is logged at
    // once.
    if (m_log())
        m_timer.start(kIntervalMs);
}
