/*
 * Turns the arguments into a CommandLine value whose outcome says whether to run, to print an
 * answer or to refuse; nothing is printed and nothing exits here, the caller does both.
 * Application first scans the raw arguments, before any application object exists, so that help
 * and version need only a QCoreApplication and no display. The full parse then runs on the
 * arguments that object gives back.
 */
#include "commandline.h"

#include "applicationidentity.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace {

CommandLine refused(const QString &why)
{
    CommandLine result;
    result.outcome = CommandLine::Outcome::Refuse;
    result.text =
        QStringLiteral("kolven-viewer: %1\nkolven-viewer --help lists the options.\n").arg(why);
    return result;
}

CommandLine answered(const QString &text)
{
    CommandLine result;
    result.outcome = CommandLine::Outcome::Answer;
    result.text = text;
    return result;
}

} // namespace

bool CommandLine::isValidProfileName(const QString &name)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return !name.isEmpty() && name.size() <= kMaxProfileLength && allowed.match(name).hasMatch();
}

// Compares whole arguments only: "-hv" gives false here, yet parse() still answers it, after the
// graphical application has been created.
bool CommandLine::asksForAnswer(int argc, const char *const *argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "-h" || argument == "--help" || argument == "-v" || argument == "--version")
            return true;
    }
    return false;
}

CommandLine CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Shows the live results of an archery competition on the hall's big screen. It finds "
        "the results server on the local network by itself: no option is needed."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version and exits."));
    const QCommandLineOption screen(
        QStringLiteral("screen"),
        QStringLiteral("The monitor the window fills, counted from 1 (the first monitor the "
                       "desktop lists). Without it, the desktop chooses."),
        QStringLiteral("N"));
    const QCommandLineOption profile(
        QStringLiteral("profile"),
        QStringLiteral("Runs a second display on this PC with settings of its own, kept in a "
                       "file of that name, and a remote page on a port of its own. NAME: "
                       "letters, digits, - and _, at most %1.")
            .arg(kMaxProfileLength),
        QStringLiteral("NAME"));
    const QCommandLineOption verbose(
        QStringLiteral("verbose"),
        QStringLiteral("Writes the detailed debug lines to the log too (as KOLVEN_LOG=debug in "
                       "the environment does)."));
    parser.addOptions({help, version, screen, profile, verbose});

    // parse() only reports, where process() would print and exit by itself. A parse error comes
    // before help, so "--help --nonsense" is refused, while "--help --screen 0" still shows the
    // help because values are checked further down.
    if (!parser.parse(arguments))
        return refused(parser.errorText());
    if (parser.isSet(help))
        return answered(parser.helpText());
    if (parser.isSet(version)) {
        return answered(QStringLiteral("kolven-viewer %1\n").arg(ApplicationIdentity::version()));
    }
    if (!parser.positionalArguments().isEmpty()) {
        return refused(
            QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));
    }

    CommandLine result;
    result.verbose = parser.isSet(verbose);
    if (parser.isSet(screen)) {
        bool isNumber = false;
        result.screen = parser.value(screen).toInt(&isNumber);
        // toInt() gives 0 for text such as "2x", hence the flag. An explicit 0 is refused because
        // Application takes 0 as leaving the choice to the desktop. A number above the connected
        // monitors passes: 3 on a PC with two gives a warning later.
        if (!isNumber || result.screen < 1 || result.screen > 64) {
            return refused(QStringLiteral("--screen: expected a monitor number from 1, got \"%1\"")
                               .arg(parser.value(screen)));
        }
    }
    if (parser.isSet(profile)) {
        result.profile = parser.value(profile);
        // "--profile=" counts as set with an empty value; it has to be refused here, since
        // Application reads an empty profile as none asked for.
        if (!isValidProfileName(result.profile)) {
            return refused(
                QStringLiteral("--profile: a name of 1 to %1 letters, digits, - or _, got \"%2\"")
                    .arg(kMaxProfileLength)
                    .arg(parser.value(profile).left(kMaxProfileLength + 8)));
        }
    }
    return result;
}
