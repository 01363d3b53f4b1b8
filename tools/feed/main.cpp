#include "app/applicationidentity.h"
#include "app/unixsignalnotifier.h"
#include "documentplaylist.h"
#include "feedoptions.h"
#include "feedserver.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// A command line or a document that cannot be used.
constexpr int kBadInput = 2;
constexpr int kCannotServe = 1;

int complain(const QString &text, int status)
{
    std::fprintf(stderr, "kolven-feed: %s\n", text.toLocal8Bit().constData());
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    // A script may stop the feed as soon as it says it listens: the signal
    // must already take the orderly way out.
    UnixSignalNotifier::catchSignals();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kolven-feed"));
    QCoreApplication::setApplicationVersion(ApplicationIdentity::version());

    FeedOptions options;
    QString error;
    if (!FeedOptions::parse(app, &options, &error))
        return complain(error, kBadInput);

    DocumentPlaylist playlist;
    if (!playlist.load(options.paths))
        return complain(playlist.errorText(), kBadInput);

    FeedServer server(playlist.documents(), options);
    if (!server.start(&error))
        return complain(error, kCannotServe);

    UnixSignalNotifier termination;
    QObject::connect(&termination, &UnixSignalNotifier::terminationRequested, &app, [&] {
        server.stop();
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}
