/*
 * Keeps one clock alarm and an active flag in step.
 */
#include "clocktimer.h"

#include <utility>

ClockTimer::ClockTimer(const Clock &clock, std::function<void()> action)
    : m_clock(clock)
    , m_action(std::move(action))
    , m_alarm(clock.makeAlarm([this] {
        // Cleared first, so that an action that calls startAt() leaves the timer active.
        m_active = false;
        m_action();
    }))
{}

void ClockTimer::startAt(qint64 deadlineNs)
{
    m_deadlineNs = deadlineNs;
    m_active = true;
    m_alarm->setAt(deadlineNs);
}

void ClockTimer::stop()
{
    m_active = false;
    m_alarm->cancel();
}
