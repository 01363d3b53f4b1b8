#include "testclock.h"

#include "clock/clocktimer.h"

#include <QtTest>

#include <memory>
#include <vector>

// Timers on the clocks: the machine's, which rings from the event loop and
// never early, and the test clock every other test moves, which rings what
// falls due in order as it moves.
class TestClockTimer : public QObject
{
    Q_OBJECT

private slots:
    void testClockRingsInOrder_data();
    void testClockRingsInOrder();
    void testClockStopsAtAStandingAlarm();
    void machineClockNeverRingsEarly();
};

void TestClockTimer::testClockRingsInOrder_data()
{
    // Timers "a", "b", "c" start, in that order, at these milliseconds from
    // now; the clock then moves on by `moveMs`. When "a" rings it starts
    // itself again `againMs` later (0: not at all); "b" may stop "c".
    QTest::addColumn<QVector<int>>("startMs");
    QTest::addColumn<int>("againMs");
    QTest::addColumn<bool>("bStopsC");
    QTest::addColumn<int>("moveMs");
    QTest::addColumn<QStringList>("rung");

    QTest::newRow("by deadline, not by start")
        << QVector<int>{30, 10, 20} << 0 << false << 30 << QStringList{"b@10", "c@20", "a@30"};
    QTest::newRow("same deadline: as started")
        << QVector<int>{5, 5, 5} << 0 << false << 5 << QStringList{"a@5", "b@5", "c@5"};
    QTest::newRow("short of a deadline")
        << QVector<int>{10, 11, 12} << 0 << false << 10 << QStringList{"a@10"};
    QTest::newRow("a ring starts another within the move")
        << QVector<int>{10, 25, 40} << 10 << false << 35
        << QStringList{"a@10", "a@20", "b@25", "a@30"};
    QTest::newRow("started again at once: rings again after the others due")
        << QVector<int>{0, 0, 50} << -1 << false << 0 << QStringList{"a@0", "b@0", "a@0"};
    QTest::newRow("a stopped timer stays silent")
        << QVector<int>{50, 10, 20} << 0 << true << 60 << QStringList{"b@10", "a@50"};
}

void TestClockTimer::testClockRingsInOrder()
{
    QFETCH(QVector<int>, startMs);
    QFETCH(int, againMs);
    QFETCH(bool, bStopsC);
    QFETCH(int, moveMs);
    QFETCH(QStringList, rung);

    TestClock clock;
    const qint64 start = clock.nowNs();
    QStringList log;
    std::vector<std::unique_ptr<ClockTimer>> timers;
    auto note = [&](const char *name) {
        log << QStringLiteral("%1@%2").arg(name).arg((clock.nowNs() - start) / Clock::kNsPerMs);
    };
    timers.push_back(std::make_unique<ClockTimer>(clock, [&] {
        note("a");
        // -1: once more, at the same time.
        if (againMs > 0)
            timers[0]->startIn(againMs * Clock::kNsPerMs);
        else if (againMs < 0 && log.size() == 1)
            timers[0]->startIn(0);
    }));
    timers.push_back(std::make_unique<ClockTimer>(clock, [&] {
        note("b");
        if (bStopsC)
            timers[2]->stop();
    }));
    timers.push_back(std::make_unique<ClockTimer>(clock, [&] { note("c"); }));
    for (int i = 0; i < 3; ++i)
        timers[i]->startAt(start + startMs.at(i) * Clock::kNsPerMs);

    clock.advanceMs(moveMs);
    QCOMPARE(log, rung);
    QCOMPARE(clock.nowNs() - start, moveMs * Clock::kNsPerMs);
}

void TestClockTimer::testClockStopsAtAStandingAlarm()
{
    // A timer due at once that starts itself again at once keeps ringing
    // within one move; its deadline never passes the move's end, and the
    // move ends when it stops.
    TestClock clock;
    int rings = 0;
    std::unique_ptr<ClockTimer> timer;
    timer = std::make_unique<ClockTimer>(clock, [&] {
        if (++rings < 1000)
            timer->startIn(0);
    });
    timer->startIn(0);
    clock.ringDue();
    QCOMPARE(rings, 1000);
    QVERIFY(!timer->isActive());
    QCOMPARE(clock.pendingAlarms(), 0);

    // A timer gone takes its alarm with it.
    timer->startIn(Clock::kNsPerMs);
    timer.reset();
    QCOMPARE(clock.pendingAlarms(), 0);
    clock.advanceMs(1);
    QCOMPARE(rings, 1000);
}

void TestClockTimer::machineClockNeverRingsEarly()
{
    const Clock &clock = Clock::machine();
    QVector<qint64> late;
    std::unique_ptr<ClockTimer> timer;
    qint64 deadline = 0;
    timer = std::make_unique<ClockTimer>(clock, [&] {
        late << clock.nowNs() - deadline;
        // Started again from its own action, a few times, at odd deadlines.
        if (late.size() < 3) {
            deadline = clock.nowNs() + 1500000 * late.size();
            timer->startAt(deadline);
        }
    });
    deadline = clock.nowNs() + 2500000;
    timer->startAt(deadline);
    QVERIFY(timer->isActive());
    QTRY_COMPARE(late.size(), 3);
    QVERIFY(!timer->isActive());
    for (qint64 ns : qAsConst(late))
        QVERIFY2(ns >= 0, qPrintable(QStringLiteral("%1 ns early").arg(-ns)));

    // A stopped timer does not ring.
    bool rang = false;
    ClockTimer stopped(clock, [&] { rang = true; });
    stopped.startIn(0);
    stopped.stop();
    ClockTimer marker(clock, [] {});
    marker.startIn(0);
    QTRY_VERIFY(!marker.isActive());
    QVERIFY(!rang);
}

QTEST_GUILESS_MAIN(TestClockTimer)
#include "tst_clocktimer.moc"
