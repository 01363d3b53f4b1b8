#pragma once

#include <QString>
#include <QStringList>

// What the display is asked to do by its command line. Qt's own options
// (-platform, ...) are taken out by the application object before this reads
// what is left.
class CommandLine
{
public:
    enum class Outcome {
        Run,
        // --help or --version: `text` goes to standard output, status 0.
        Answer,
        // A wrong option or value: `text` goes to standard error, status 2.
        Refuse,
    };

    // The longest profile name: it becomes part of a file name.
    static constexpr int kMaxProfileLength = 32;

    static CommandLine parse(const QStringList &arguments);
    // Whether the raw command line asks for the help or the version: they
    // are answered without a display (on a terminal over SSH too).
    static bool asksForAnswer(int argc, const char *const *argv);
    // Letters, digits, "-" and "_", 1 to kMaxProfileLength of them: a name
    // that can never lead a file name out of the settings folder.
    static bool isValidProfileName(const QString &name);

    Outcome outcome = Outcome::Run;
    QString text;
    // The monitor the window fills, counted from 1 as the organiser counts
    // them; 0 leaves the choice to the desktop.
    int screen = 0;
    // Empty for the default settings file.
    QString profile;
    // The detailed debug lines in the log.
    bool verbose = false;
};
