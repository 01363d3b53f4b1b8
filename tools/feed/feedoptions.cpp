/*
 * Turns the command line into a FeedOptions, or into one line of text saying what is wrong with
 * it. The options are declared with their defaults as text, the parser reads the arguments, and
 * the values are then checked one after another until the first that cannot be used. --demo
 * changes three things: the documents, the interval and the address announced to, the last two
 * only where the user gave none.
 */
#include "feedoptions.h"

#include "link/announcement.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// Accepts whole numbers from minimum to maximum, both included. Empty text, other characters and
// numbers too large for an int fail in toInt(); on failure *value keeps what it had.
bool readNumber(const QString &text, int minimum, int maximum, int *value)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < minimum || number > maximum)
        return false;
    *value = number;
    return true;
}

} // namespace

// Fills *options as it goes, so after false some fields are already set and the caller should use
// only *error. On success *error is not touched.
bool FeedOptions::parse(const QCoreApplication &app, FeedOptions *options, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Results-server simulator for rehearsals and tests. Serves the given JSON documents to "
        "every viewer that connects, each followed by the byte 0x04, and announces itself by "
        "UDP like the results server."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("documents"),
                                 QStringLiteral("JSON files, or folders of *.json files played "
                                                "in name order."),
                                 QStringLiteral("<file-or-folder>..."));
    const QCommandLineOption demo(
        QStringLiteral("demo"),
        QStringLiteral("Rehearsal on this PC: plays the built-in sample documents (a ranking, a "
                       "team ranking, target positions, matches) every 5 seconds and announces "
                       "them to every display of this PC (to %1). No document is needed.")
            .arg(QLatin1String(kDemoAnnounceTo)));
    // The default given here is the one without --demo; the 5000 of the demo is chosen further
    // down, since an option has a single default.
    const QCommandLineOption interval(
        {QStringLiteral("i"), QStringLiteral("interval")},
        QStringLiteral("Milliseconds between two documents (default 3000, 5000 with --demo)."),
        QStringLiteral("ms"), QStringLiteral("3000"));
    const QCommandLineOption once(
        QStringLiteral("once"),
        QStringLiteral("Play the documents once, then keep serving the last one. By default the "
                       "list starts again from the first document."));
    const QCommandLineOption port({QStringLiteral("p"), QStringLiteral("port")},
                                  QStringLiteral("TCP port of the document service (default 0: "
                                                 "any free port, printed at start)."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption listen(
        QStringLiteral("listen"),
        QStringLiteral("Address the document service listens on (default 127.0.0.1; 0.0.0.0 "
                       "for every interface on a hall network)."),
        QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption host(
        QStringLiteral("host"),
        QStringLiteral("Host named in the announcements: the address viewers connect to "
                       "(default 127.0.0.1)."),
        QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption announceTo(
        QStringLiteral("announce-to"),
        QStringLiteral("Address the announcements are sent to (default 127.0.0.1, %1 with "
                       "--demo; the broadcast address of the hall network, e.g. 192.168.1.255, "
                       "for viewers on other machines).")
            .arg(QLatin1String(kDemoAnnounceTo)),
        QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    // The help text and the default both come from Announcement::kPort, so they cannot drift
    // apart.
    const QCommandLineOption announcePort(
        QStringLiteral("announce-port"),
        QStringLiteral("UDP port the announcements are sent to (default %1).")
            .arg(Announcement::kPort),
        QStringLiteral("port"), QString::number(Announcement::kPort));
    const QCommandLineOption announceInterval(
        QStringLiteral("announce-interval"),
        QStringLiteral("Milliseconds between two announcements (default 1000)."),
        QStringLiteral("ms"), QStringLiteral("1000"));
    parser.addOptions(
        {demo, interval, once, port, listen, host, announceTo, announcePort, announceInterval});
    // Ends the program itself for --help, --version and an option it does not know, so what
    // follows sees only known options.
    parser.process(app);

    options->paths = parser.positionalArguments();
    const bool isDemo = parser.isSet(demo);
    // Must come before the demo folder is put into paths, as from then on the list is never empty.
    if (isDemo && !options->paths.isEmpty()) {
        *error = QStringLiteral("--demo plays its own documents: give no file or folder");
        return false;
    }
    // The built-in folder takes the place of a path from the user and passes through the same
    // loading as any other folder.
    if (isDemo)
        options->paths = QStringList{QLatin1String(kDemoFolder)};
    if (options->paths.isEmpty()) {
        *error = QStringLiteral("no document given (--demo plays the built-in samples; see "
                                "--help)");
        return false;
    }
    options->loop = !parser.isSet(once);
    options->announcedHost = parser.value(host);
    // The host may be a name or an address, as it is not looked up here; only a text the
    // announcement cannot carry is refused.
    if (!Announcement::canAnnounce(options->announcedHost)) {
        *error = QStringLiteral("--host: an announcement cannot carry a comma, got ") +
                 options->announcedHost;
        return false;
    }
    // value() returns 3000 whether the user typed it or not, so isSet() has to tell the two apart:
    // --demo alone gives 5000, --demo -i 3000 keeps 3000.
    const QString intervalText =
        isDemo && !parser.isSet(interval) ? QStringLiteral("5000") : parser.value(interval);
    // From 1 ms to one day, 86,400,000 ms, which fits an int. Zero is refused because a timer of 0
    // ms would fire at every turn of the event loop.
    if (!readNumber(intervalText, 1, 24 * 3600 * 1000, &options->intervalMs)) {
        *error = QStringLiteral("--interval: expected milliseconds, got ") + parser.value(interval);
        return false;
    }
    if (!readNumber(parser.value(announceInterval), 1, 3600 * 1000, &options->announceIntervalMs)) {
        *error = QStringLiteral("--announce-interval: expected milliseconds, got ") +
                 parser.value(announceInterval);
        return false;
    }
    // The ports are read into an int first and narrowed only after the range check: 65536 put
    // straight into a quint16 would become 0.
    int number = 0;
    // Zero is allowed here, as it asks the system for any free port.
    if (!readNumber(parser.value(port), 0, 65535, &number)) {
        *error = QStringLiteral("--port: expected 0 to 65535, got ") + parser.value(port);
        return false;
    }
    options->port = quint16(number);
    // Zero is refused here, as datagrams need a real port to be sent to.
    if (!readNumber(parser.value(announcePort), 1, 65535, &number)) {
        *error = QStringLiteral("--announce-port: expected 1 to 65535, got ") +
                 parser.value(announcePort);
        return false;
    }
    options->announcePort = quint16(number);
    // Takes addresses in figures only: a host name is not looked up and ends in the error.
    if (!options->listenAddress.setAddress(parser.value(listen))) {
        *error = QStringLiteral("--listen: not an IP address: ") + parser.value(listen);
        return false;
    }
    // Same rule as for the interval: the demo's address counts only if the user gave none.
    const QString announceToText = isDemo && !parser.isSet(announceTo)
                                       ? QLatin1String(kDemoAnnounceTo)
                                       : parser.value(announceTo);
    if (!options->announceTo.setAddress(announceToText)) {
        *error = QStringLiteral("--announce-to: not an IP address: ") + parser.value(announceTo);
        return false;
    }
    return true;
}
