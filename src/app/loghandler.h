#pragma once

#include <QString>
#include <QTime>
#include <QtGlobal>

#include <cstdio>
#include <functional>

// The process-wide Qt message handler: one line per message, with the level,
// the time of day, the file and line the message's context carries, and the
// text, separated by bars. Our own code is built without message contexts
// (src/CMakeLists.txt), so its lines read "(null),0" there; the scene
// engine's warnings carry the location Qt gives them. Debug, info and warning
// lines go to standard output, critical and fatal ones to standard error; a
// fatal message ends the process.
//
// At the default level the log tells an organiser what happens (info lines
// in plain words, warnings, errors); the detailed debug lines are written
// only when asked for: KOLVEN_LOG=debug in the environment, or --verbose.
class LogHandler
{
public:
    using Clock = std::function<QTime()>;

    // Installs the handler; debug lines are shown when the environment
    // holds KOLVEN_LOG=debug.
    static void install();
    static void setDebugShown(bool shown);
    static bool debugShown();
    static void handleMessage(QtMsgType type, const QMessageLogContext &context,
                              const QString &message);

    // Where each level is written and in which form; nullptr for a level that
    // writes nothing.
    static std::FILE *streamFor(QtMsgType type);
    static const char *formatFor(QtMsgType type);

    // Tests read the time from a clock of their own.
    static void setClock(Clock clock);

private:
    static QTime now();
};
