/*
 * Provides the machine's clock: steady time for deadlines, calendar time for dates, and alarms
 * built on a single-shot QTimer. An alarm keeps its absolute deadline, and wait() and check() take
 * turns until steady time has reached it, so m_ring is not called early.
 */
#include "clock.h"

#include <QDateTime>
#include <QTimer>

#include <chrono>
#include <climits>

namespace {

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A QTimer set to the deadline, rounded up to the millisecond; should it
// come back early all the same, it waits again for the rest.
class MachineAlarm : public Clock::Alarm
{
public:
    explicit MachineAlarm(std::function<void()> ring)
        : m_ring(std::move(ring))
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { check(); });
    }

    void setAt(qint64 deadlineNs) override
    {
        m_deadlineNs = deadlineNs;
        wait();
    }

    void cancel() override { m_timer.stop(); }

private:
    void wait()
    {
        // Rounds up: 1 ns left gives 1 ms, 1500000 ns give 2.
        const qint64 leftMs = (m_deadlineNs - steadyNs() + Clock::kNsPerMs - 1) / Clock::kNsPerMs;
        // An overdue deadline waits 0 ms and so rings from the event loop, not inside setAt(). One
        // beyond INT_MAX ms, nearly 25 days, is waited for in stages, as check() starts the timer
        // again.
        m_timer.start(int(qBound<qint64>(0, leftMs, INT_MAX)));
    }

    void check()
    {
        if (steadyNs() < m_deadlineNs)
            wait();
        else
            m_ring();
    }

    std::function<void()> m_ring;
    QTimer m_timer;
    qint64 m_deadlineNs = 0;
};

class MachineClock : public Clock
{
public:
    qint64 nowNs() const override { return steadyNs(); }
    qint64 wallMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
    std::unique_ptr<Alarm> makeAlarm(std::function<void()> ring) const override
    {
        return std::make_unique<MachineAlarm>(std::move(ring));
    }
};

} // namespace

const Clock &Clock::machine()
{
    static const MachineClock clock;
    return clock;
}
