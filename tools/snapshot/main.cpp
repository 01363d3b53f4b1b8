/*
 * Turns the command line into SceneSnapshot::Options and hands them to SceneSnapshot::run, whose
 * result becomes the exit status. The order at the start matters: the settings folder is
 * redirected before the application object exists, and the identity is applied before anything is
 * rendered. Mistakes in the arguments checked here end with status 2 before a scene is built.
 */
#include "app/applicationidentity.h"
#include "scenesnapshot.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Accepts exactly two positive whole numbers around a small x: "1920x1080" passes, while "1920",
// "1x2x3" and "0x600" do not. size is overwritten even when a number is bad, so it counts only
// after true.
bool parseSize(const QString &text, QSize &size)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return false;
    bool okWidth = false;
    bool okHeight = false;
    size = QSize(parts.at(0).toInt(&okWidth), parts.at(1).toInt(&okHeight));
    return okWidth && okHeight && size.width() > 0 && size.height() > 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // The settings of the snapshot live in a folder of their own, so that the
    // operator's stored settings are neither read nor changed.
    QTemporaryDir settingsDir;
    // QSettings looks up this variable when it works out where its files live, so it must be set
    // before the first use of settings. The folder is declared ahead of app and is therefore
    // removed only after app is gone.
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toLocal8Bit());

    QGuiApplication app(argc, argv);
    // The QSettings built without arguments in SceneSnapshot::run finds its file by the
    // application's organisation and name, so whatever sets them has to come before that call.
    ApplicationIdentity::apply();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Renders the display's scene over a results document into a PNG."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("PNG file to write"));
    const QCommandLineOption documentOption(
        {QStringLiteral("d"), QStringLiteral("document")},
        QStringLiteral("Results document (JSON); default: the built-in sample. Repeated: the "
                       "documents in order, the last one's changes standing out."),
        QStringLiteral("file"));
    const QCommandLineOption sizeOption({QStringLiteral("s"), QStringLiteral("size")},
                                        QStringLiteral("Window size, default 1920x1080."),
                                        QStringLiteral("WxH"), QStringLiteral("1920x1080"));
    const QCommandLineOption setOption(
        QStringLiteral("set"),
        QStringLiteral("Stored setting before start, e.g. rowHeight=54 (repeatable)."),
        QStringLiteral("key=value"));
    const QCommandLineOption keysOption(
        QStringLiteral("keys"),
        QStringLiteral("Keys pressed once the scene stands, comma-separated, e.g. "
                       "\"x,Down\" opens the panel on its settings page."),
        QStringLiteral("list"));
    const QCommandLineOption scrollOption(
        QStringLiteral("scroll-ms"),
        QStringLiteral("Let the list scroll this long before the picture; default: it "
                       "stands at its top."),
        QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption disconnectedOption(
        QStringLiteral("disconnected"),
        QStringLiteral("Show the display as not connected to the results server."));
    const QCommandLineOption calloutsOption(
        QStringLiteral("callouts"),
        QStringLiteral("Number these parts of one row (object names, comma-separated, e.g. "
                       "\"rankText,nameText,scoreText\") and cut the picture to that row."),
        QStringLiteral("list"));
    const QCommandLineOption calloutRowOption(
        QStringLiteral("callout-row"),
        QStringLiteral("With --callouts: the Nth row from the top showing the first part; "
                       "default 1."),
        QStringLiteral("N"), QStringLiteral("1"));
    parser.addOptions({documentOption, sizeOption, setOption, keysOption, scrollOption,
                       disconnectedOption, calloutsOption, calloutRowOption});
    // Ends the program by itself for --help and for unknown options, so the code below sees only
    // options that were declared above.
    parser.process(app);

    SceneSnapshot::Options options;
    if (parser.positionalArguments().size() != 1 ||
        !parseSize(parser.value(sizeOption), options.size)) {
        QTextStream(stderr) << parser.helpText();
        return 2;
    }
    options.outputPath = parser.positionalArguments().constFirst();
    // Keeps the order of the command line; the list is empty when the option is not given, which
    // selects the built-in sample.
    options.documentPaths = parser.values(documentOption);
    for (const QString &setting : parser.values(setOption)) {
        const int equals = setting.indexOf(QLatin1Char('='));
        // Refuses a missing sign (-1) and an empty key (0). The split is at the first sign, so
        // "a=b=c" stores "b=c" under "a", and "a=" stores an empty value.
        if (equals <= 0) {
            QTextStream(stderr) << "bad --set " << setting << "\n";
            return 2;
        }
        options.settings.append({setting.left(equals), setting.mid(equals + 1)});
    }
    if (parser.isSet(keysOption))
        options.keys = parser.value(keysOption).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Text that is not a number becomes 0, the same as the default.
    options.scrollMs = parser.value(scrollOption).toInt();
    options.connected = !parser.isSet(disconnectedOption);
    options.callouts = parser.value(calloutsOption).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Rows count from 1 for the user and from 0 in Callouts::find. Text that is not a number gives
    // -1, which find refuses when callouts are asked for.
    options.calloutRow = parser.value(calloutRowOption).toInt() - 1;
    return SceneSnapshot::run(options);
}
