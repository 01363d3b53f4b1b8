#pragma once

#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <mutex>

// Records the messages of the Qt message log while it exists, so that tests
// can compare log lines to the letter. Messages are also passed on to the
// handler that was installed before.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // The texts of the messages of one level, in order.
    QStringList messages(QtMsgType type = QtDebugMsg) const;
    int count(const QString &text, QtMsgType type = QtDebugMsg) const;
    void clear();

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text);

    // A standard mutex, not a QMutex: ThreadSanitizer sees it, so the log
    // lines handed over by the link's threads need no suppression.
    mutable std::mutex m_mutex;
    QList<QPair<QtMsgType, QString>> m_messages;
    QtMessageHandler m_previous = nullptr;
    static std::atomic<LogCapture *> s_current;
};
