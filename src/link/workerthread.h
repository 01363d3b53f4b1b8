#pragma once

#include <QObject>
#include <QThread>

#include <atomic>
#include <climits>
#include <utility>

// Asks a WorkerThread to wait for start(): its owner connects the worker
// first, so that nothing the thread does happens before anyone listens.
struct StartLater
{};

// Runs a worker object in a plain thread of its own: the worker is made,
// moved into the thread, and the thread started, at once or, given
// StartLater, by start(). The worker's threadStarted() runs in that thread as
// it starts, and its threadFinished() as it ends: what the worker made in its
// thread (sockets, timers) must be released there, while the thread still
// exists.
//
// Whoever owns it asks the thread to leave its event loop (quit()) and waits
// for it (wait()) in the order the program needs; the destructor does both
// for anything still running.
template <typename Worker> class WorkerThread
{
public:
    template <typename... Arguments>
    explicit WorkerThread(Arguments &&...arguments)
        : WorkerThread(StartLater(), std::forward<Arguments>(arguments)...)
    {
        start();
    }
    template <typename... Arguments>
    explicit WorkerThread(StartLater, Arguments &&...arguments)
        : m_worker(std::forward<Arguments>(arguments)...)
    {
        m_worker.moveToThread(&m_thread);
        QObject::connect(
            &m_thread, &QThread::started, &m_worker, [this] { m_worker.threadStarted(); },
            Qt::DirectConnection);
        QObject::connect(
            &m_thread, &QThread::finished, &m_worker,
            [this] {
                m_worker.threadFinished();
                m_ended.store(true, std::memory_order_release);
            },
            Qt::DirectConnection);
    }
    ~WorkerThread()
    {
        quit();
        wait();
    }
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    Worker &worker() { return m_worker; }

    void start() { m_thread.start(QThread::InheritPriority); }

    void quit() { m_thread.quit(); }
    // True once the thread has ended; false if it still runs after `ms`.
    bool wait(unsigned long ms = ULONG_MAX)
    {
        // QThread orders the thread's end before wait() returns with its own
        // means, which the thread sanitizer does not see: the worker's last
        // writes are published again here, for the owner that frees it next.
        const bool ended = m_thread.wait(ms);
        if (ended)
            m_ended.load(std::memory_order_acquire);
        return ended;
    }

private:
    // The worker goes first, while the thread object it belonged to exists.
    QThread m_thread;
    Worker m_worker;
    std::atomic<bool> m_ended{false};
};
