#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// Keeps what happens many times a second to one log line a second at most:
// the owner counts, and logs what it counted when the pace says. The first
// count after a quiet second is logged at once; those that follow within the
// second wait for its end, and are logged then even if nothing more happens.
// Lives in one thread, as its owner does.
class LogPace : public QObject
{
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 1000;

    // `log` logs the counts kept since it last ran and clears them; it
    // returns false when there was nothing to log.
    explicit LogPace(std::function<bool()> log, QObject *parent = nullptr);

    // Something was counted: logged now, or at the end of the second.
    void counted();
    // Logs what waits and stops the timer; for the end of the owner's thread.
    void flush();

private:
    void intervalOver();

    std::function<bool()> m_log;
    QTimer m_timer{this};
};
