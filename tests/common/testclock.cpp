/*
 * Keeps a time that moves by hand and the alarms that wait on it. A TestAlarm enters itself in its
 * clock's list and leaves it when destroyed, while a clock that goes first clears the alarms'
 * pointers to it, so either may outlive the other. advanceNs() takes due alarms one by one from
 * nextDue(), moves the time to each deadline and rings.
 */
#include "testclock.h"

#include <QtGlobal>

#include <algorithm>
#include <utility>

class TestClock::TestAlarm : public Clock::Alarm
{
public:
    TestAlarm(const TestClock *clock, std::function<void()> ring)
        : clock(clock)
        , ring(std::move(ring))
    {
        clock->m_alarms.push_back(this);
    }

    ~TestAlarm() override
    {
        if (clock) {
            auto &alarms = clock->m_alarms;
            alarms.erase(std::remove(alarms.begin(), alarms.end(), this), alarms.end());
        }
    }

    void setAt(qint64 deadline) override
    {
        deadlineNs = deadline;
        // Setting an alarm again puts it behind others of the same deadline.
        setting = ++clock->m_settings;
        pending = true;
    }

    void cancel() override { pending = false; }

    // Null once the clock is gone.
    const TestClock *clock;
    std::function<void()> ring;
    qint64 deadlineNs = 0;
    quint64 setting = 0;
    bool pending = false;
};

TestClock::~TestClock()
{
    for (TestAlarm *alarm : m_alarms)
        alarm->clock = nullptr;
}

qint64 TestClock::nowNs() const
{
    // Returns the time before the step: with a step of 5, readings from 100 give 100, then 105.
    return m_nowNs.fetch_add(m_stepPerReadingNs);
}

qint64 TestClock::wallMs() const
{
    return kStartWallMs + (m_nowNs - kStartNs) / kNsPerMs + m_calendarShiftMs;
}

std::unique_ptr<Clock::Alarm> TestClock::makeAlarm(std::function<void()> ring) const
{
    return std::make_unique<TestAlarm>(this, std::move(ring));
}

void TestClock::advanceNs(qint64 ns)
{
    Q_ASSERT(ns >= 0);
    const qint64 until = m_nowNs + ns;
    // An alarm that sets itself again at the time it rings would never let
    // the move end.
    constexpr int kMaxRings = 1000000;
    int rings = 0;
    // Searched afresh after each ring, since a ring may set, cancel or destroy alarms.
    while (TestAlarm *alarm = nextDue(until)) {
        if (++rings > kMaxRings)
            qFatal("TestClock: alarms keep ringing without the time moving on");
        // An overdue alarm rings at the present time; the clock does not go back to its deadline.
        if (alarm->deadlineNs > m_nowNs)
            m_nowNs = alarm->deadlineNs;
        // Cleared before the ring, so that the callback can set the same alarm again.
        alarm->pending = false;
        alarm->ring();
    }
    if (m_nowNs < until)
        m_nowNs = until;
}

TestClock::TestAlarm *TestClock::nextDue(qint64 untilNs) const
{
    TestAlarm *next = nullptr;
    for (TestAlarm *alarm : m_alarms) {
        if (!alarm->pending || alarm->deadlineNs > untilNs)
            continue;
        if (!next || alarm->deadlineNs < next->deadlineNs ||
            (alarm->deadlineNs == next->deadlineNs && alarm->setting < next->setting))
            next = alarm;
    }
    return next;
}

int TestClock::pendingAlarms() const
{
    return int(std::count_if(m_alarms.begin(), m_alarms.end(),
                             [](const TestAlarm *alarm) { return alarm->pending; }));
}
