#pragma once

#include "clock/clock.h"

#include <atomic>
#include <vector>

// A clock the test moves on. Its time stands still until the test moves it;
// moving it rings the alarms due on the way, each at its own time, in the
// order of their deadlines (then of their setting), and an alarm set by
// another one rings too if it falls within the move. Nothing waits for real
// time. Any thread may read it; only the test's thread sets alarms and moves it.
class TestClock : public Clock
{
public:
    // Far from zero, as a machine's clock is, so that nothing counts on zero.
    static constexpr qint64 kStartNs = 1000 * 1000 * kNsPerMs;
    // 6 December 2025, 05:46:40 UTC.
    static constexpr qint64 kStartWallMs = 1765000000000;

    TestClock() = default;
    ~TestClock() override;
    TestClock(const TestClock &) = delete;
    TestClock &operator=(const TestClock &) = delete;

    qint64 nowNs() const override;
    qint64 wallMs() const override;
    std::unique_ptr<Alarm> makeAlarm(std::function<void()> ring) const override;

    // Moves the time on, and the calendar with it.
    void advanceNs(qint64 ns);
    void advanceMs(qint64 ms) { advanceNs(ms * kNsPerMs); }
    // Rings the alarms due now.
    void ringDue() { advanceNs(0); }
    // Moves the calendar alone, as a change of the machine's date does; no
    // alarm rings.
    void moveCalendarMs(qint64 ms) { m_calendarShiftMs += ms; }
    // From now on each reading moves the time on by `ns` after it: the time
    // the work between two readings takes. Alarms still ring only when the
    // test moves the clock.
    void setStepPerReadingNs(qint64 ns) { m_stepPerReadingNs = ns; }
    // Alarms set that have not rung.
    int pendingAlarms() const;

private:
    class TestAlarm;
    TestAlarm *nextDue(qint64 untilNs) const;

    mutable std::atomic<qint64> m_nowNs{kStartNs};
    std::atomic<qint64> m_calendarShiftMs{0};
    std::atomic<qint64> m_stepPerReadingNs{0};
    mutable std::vector<TestAlarm *> m_alarms;
    mutable quint64 m_settings = 0;
};
