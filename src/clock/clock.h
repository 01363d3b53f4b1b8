#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

// The time the program goes by: the machine's clocks, or one a test moves on.
// It tells the time and runs the timers set on it (see ClockTimer), so that
// whatever waits for a deadline waits on the clock that set it, and a test
// that moves its clock sees every deadline on the way take effect, in order,
// without waiting itself.
class Clock
{
public:
    static constexpr qint64 kNsPerMs = 1000 * 1000;

    // What the clock keeps of one timer: it calls the timer's action once it
    // reaches the deadline, never before, in the thread that made it.
    class Alarm
    {
    public:
        virtual ~Alarm() = default;
        // Replaces the deadline set before, if any.
        virtual void setAt(qint64 deadlineNs) = 0;
        virtual void cancel() = 0;
    };

    virtual ~Clock() = default;

    // Nanoseconds since a fixed point; never goes back. Any thread may read it.
    virtual qint64 nowNs() const = 0;
    qint64 nowMs() const { return nowNs() / kNsPerMs; }
    // Milliseconds since the epoch, as the calendar says: what dates are kept
    // in. It may jump either way; nothing is timed by it. Any thread may read it.
    virtual qint64 wallMs() const = 0;

    // An alarm that calls `ring` when due; ClockTimer is its user.
    virtual std::unique_ptr<Alarm> makeAlarm(std::function<void()> ring) const = 0;

    // The machine's steady clock and calendar; its alarms ring from the event
    // loop of the thread that made them.
    static const Clock &machine();
};
