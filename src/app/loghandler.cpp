/*
 * Writes each Qt message as one line of text. handleMessage() gets the destination from
 * streamFor() and the pattern from formatFor(), so a level given a stream must have a pattern too.
 * The clock and the debug switch are shared by the whole process.
 */
#include "loghandler.h"

#include <atomic>
#include <cstdlib>

namespace {

LogHandler::Clock &currentClock()
{
    static LogHandler::Clock current = [] { return QTime::currentTime(); };
    return current;
}

// Atomic because messages may come from several threads while the switch is being changed.
std::atomic<bool> &debugLinesShown()
{
    static std::atomic<bool> shown{false};
    return shown;
}

} // namespace

void LogHandler::install()
{
    // Only the exact value "debug" turns the lines on. This overwrites an earlier setDebugShown(),
    // so a choice made elsewhere must come after install().
    setDebugShown(qgetenv("KOLVEN_LOG") == "debug");
    qInstallMessageHandler(&LogHandler::handleMessage);
}

void LogHandler::setDebugShown(bool shown)
{
    debugLinesShown() = shown;
}

bool LogHandler::debugShown()
{
    return debugLinesShown();
}

void LogHandler::setClock(Clock newClock)
{
    currentClock() = std::move(newClock);
}

QTime LogHandler::now()
{
    return currentClock()();
}

std::FILE *LogHandler::streamFor(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return debugShown() ? stdout : nullptr;
    case QtInfoMsg:
    case QtWarningMsg:
        return stdout;
    case QtCriticalMsg:
    case QtFatalMsg:
        return stderr;
    }
    return nullptr;
}

// Each pattern takes the time, the file, the line as unsigned and the text, in the order
// handleMessage() passes them.
const char *LogHandler::formatFor(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "DEBUG|%s|%s,%u|%s\n";
    case QtInfoMsg:
        return "INFO|%s|%s,%u|%s\n";
    case QtWarningMsg:
        return "WARNING|%s|%s,%u|%s\n";
    case QtCriticalMsg:
        return "CRITICAL|%s|%s,%u|%s\n";
    case QtFatalMsg:
        return "FATAL|%s|%s,%u|%s\n";
    }
    return nullptr;
}

void LogHandler::handleMessage(QtMsgType type, const QMessageLogContext &context,
                               const QString &message)
{
    std::FILE *stream = streamFor(type);
    // A debug line nobody asked for costs nothing more.
    if (!stream && type != QtFatalMsg)
        return;
    const QByteArray text = message.toLocal8Bit();
    const QByteArray time = now().toString(QStringLiteral("hh:mm:ss.zzz")).toLocal8Bit();
    const char *file = context.file ? context.file : "(null)";
    const unsigned line = context.line > 0 ? unsigned(context.line) : 0u;

    if (stream) {
        // One formatted write per line: the C library locks the stream for it,
        // so lines of different threads never interleave.
        std::fprintf(stream, formatFor(type), time.constData(), file, line, text.constData());
        // Without the flush, lines sent to a file or a pipe could sit in the buffer.
        std::fflush(stream);
    }
    // Comes after the write, so that the fatal message is out before the process ends.
    if (type == QtFatalMsg)
        std::abort();
    std::fflush(stderr);
}
