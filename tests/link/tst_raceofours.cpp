#include "link/workerthread.h"

#include <QSemaphore>
#include <QtTest>

// Run under the thread sanitizer only, with the suppressions of Qt's own
// hand-offs: a race of ours must still be reported. A worker object in a
// WorkerThread, called through a queued slot as the link's and the
// conversion's workers are, and the test's thread touch one plain int. The
// only order between the two is a QSemaphore, Qt's and so invisible to the
// sanitizer, exactly like the hand-offs the suppressions cover. ctest passes
// the program only when the report names this race (see CMakeLists.txt).

class UnguardedCounter : public QObject
{
    Q_OBJECT

public:
    void threadStarted() {}
    void threadFinished() {}

    // Deliberately unguarded.
    int count = 0;
    QSemaphore counted;

public slots:
    void increment()
    {
        ++count;
        counted.release();
    }
};

class TestRaceOfOurs : public QObject
{
    Q_OBJECT

private slots:
    void queuedSlotAndCallerTouchOneInt()
    {
        WorkerThread<UnguardedCounter> thread;
        UnguardedCounter &counter = thread.worker();
        QMetaObject::invokeMethod(&counter, &UnguardedCounter::increment, Qt::QueuedConnection);
        QVERIFY(counter.counted.tryAcquire(1, 60000));
        ++counter.count;
        QCOMPARE(counter.count, 2);
    }
};

QTEST_GUILESS_MAIN(TestRaceOfOurs)
#include "tst_raceofours.moc"
