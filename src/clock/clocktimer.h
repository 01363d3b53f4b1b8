#pragma once

#include "clock.h"

#include <functional>
#include <memory>

// A single-shot timer on a Clock's time: once the clock reaches the deadline
// it runs its action, in the thread that made it. Starting it again replaces
// the deadline; the action may start it again. Like a QTimer, it must not be
// destroyed by its own action.
class ClockTimer
{
public:
    ClockTimer(const Clock &clock, std::function<void()> action);
    ClockTimer(const ClockTimer &) = delete;
    ClockTimer &operator=(const ClockTimer &) = delete;

    void startAt(qint64 deadlineNs);
    void startIn(qint64 intervalNs) { startAt(m_clock.nowNs() + intervalNs); }
    void stop();
    bool isActive() const { return m_active; }
    // Meaningful while active.
    qint64 deadlineNs() const { return m_deadlineNs; }

private:
    const Clock &m_clock;
    std::function<void()> m_action;
    std::unique_ptr<Clock::Alarm> m_alarm;
    qint64 m_deadlineNs = 0;
    bool m_active = false;
};
