#include "loghandler.h"

#include <cstdlib>

namespace {

LogHandler::Clock &currentClock()
{
    static LogHandler::Clock current = [] { return QTime::currentTime(); };
    return current;
}

} // namespace

void LogHandler::install()
{
    qInstallMessageHandler(&LogHandler::handleMessage);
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
    case QtWarningMsg:
        return stdout;
    case QtCriticalMsg:
    case QtFatalMsg:
        return stderr;
    case QtInfoMsg:
        break;
    }
    return nullptr;
}

const char *LogHandler::formatFor(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "DEBUG|%s|%s,%u|%s\n";
    case QtWarningMsg:
        return "WARNING|%s|%s,%u|%s\n";
    case QtCriticalMsg:
        return "CRITICAL|%s|%s,%u|%s\n";
    case QtFatalMsg:
        return "FATAL|%s|%s,%u|%s\n";
    case QtInfoMsg:
        break;
    }
    return nullptr;
}

void LogHandler::handleMessage(QtMsgType type, const QMessageLogContext &context,
                               const QString &message)
{
    const QByteArray text = message.toLocal8Bit();
    const QByteArray time = now().toString(QStringLiteral("hh:mm:ss.zzz")).toLocal8Bit();
    const char *file = context.file ? context.file : "(null)";
    const unsigned line = context.line > 0 ? unsigned(context.line) : 0u;

    std::FILE *stream = streamFor(type);
    if (stream) {
        // One formatted write per line: the C library locks the stream for it,
        // so lines of different threads never interleave.
        std::fprintf(stream, formatFor(type), time.constData(), file, line, text.constData());
        std::fflush(stream);
    }
    if (type == QtFatalMsg)
        std::abort();
    std::fflush(stderr);
}
