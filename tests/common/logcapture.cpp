/*
 * Installs a static function as the Qt message handler and records what it receives under a mutex.
 * The handler has no object of its own and finds the capture through s_current, so one capture at
 * a time can record.
 */
#include "logcapture.h"

std::atomic<LogCapture *> LogCapture::s_current{nullptr};

LogCapture::LogCapture()
{
    // Set before the handler goes in, or a message arriving in between would be dropped.
    s_current = this;
    m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    s_current = nullptr;
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    LogCapture *self = s_current;
    if (!self)
        return;
    {
        std::lock_guard<std::mutex> lock(self->m_mutex);
        self->m_messages.append({type, text});
    }
    // Only failures go on to the test's own output, to keep it readable.
    if (self->m_previous && type != QtDebugMsg)
        self->m_previous(type, context, text);
}

QStringList LogCapture::messages(QtMsgType type) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QStringList texts;
    for (const auto &message : m_messages) {
        if (message.first == type)
            texts.append(message.second);
    }
    return texts;
}

int LogCapture::count(const QString &text, QtMsgType type) const
{
    // Counts messages equal to `text`, not those that merely contain it.
    return messages(type).count(text);
}

void LogCapture::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messages.clear();
}
