// How long a results document of a national-size competition takes from bytes
// to rows: the JSON parse alone, the conversion alone and the whole dispatch,
// for 1,000, 10,000 and 100,000 archers. Prints the best of several runs.
#include "model/listmodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kArchersPerCategory = 100;

QByteArray rankingDocument(int archers)
{
    QJsonArray ranking;
    for (int first = 0; first < archers; first += kArchersPerCategory) {
        QJsonArray list;
        for (int i = first; i < std::min(archers, first + kArchersPerCategory); ++i) {
            const int place = i - first + 1;
            list.append(QJsonObject{
                {"rank", QString::number(place)},
                {"currentRun", i % 7 != 0},
                {"archer",
                 QJsonObject{
                     {"id", i},
                     {"name", QStringLiteral("Archer n°%1 Delacroix-Martin").arg(i)},
                     {"club", QStringLiteral("Compagnie d'Arc de Ville %1").arg(i % 500)},
                     {"position", QStringLiteral("%1%2").arg(i / 4 + 1).arg(QChar('A' + i % 4))},
                     {"volleyScore", 20 + i % 11},
                     {"score0", 600 - place},
                     {"score1", 580 - place},
                     {"total", 1200 - 2 * place},
                     {"shift", i % 5 - 2},
                     {"trend", i % 5 - 2}}}});
        }
        ranking.append(QJsonObject{{"categName", QStringLiteral("Catégorie %1").arg(first)},
                                   {"runningCateg", true},
                                   {"cut", 8},
                                   {"archerList", list}});
    }
    QJsonObject team;
    for (int c = 0; c < std::max(1, archers / 1000); ++c) {
        QJsonArray teams;
        for (int t = 0; t < 20; ++t)
            teams.append(QJsonObject{{"rank", t + 1},
                                     {"name", QStringLiteral("Équipe %1").arg(t)},
                                     {"score", 1700 - t}});
        team.insert(QStringLiteral("Équipes %1").arg(c), teams);
    }
    const QJsonObject root{
        {"dataType", "ranking"}, {"volleyIndex", 3}, {"ranking", ranking}, {"team", team}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Best time of `runs` runs, in milliseconds.
double bestOf(int runs, const std::function<void()> &work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

void discardMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    qInstallMessageHandler(discardMessages);

    ListModel model;
    std::printf("%9s %9s %8s %10s %10s %10s %13s %11s\n", "archers", "rows", "MiB", "parse ms",
                "convert ms", "dispatch ms", "rows/s (all)", "convert/parse");
    for (int archers : {1000, 10000, 100000}) {
        const QByteArray bytes = rankingDocument(archers);
        const int runs = archers >= 100000 ? 5 : (archers >= 10000 ? 10 : 30);
        QJsonDocument document;
        const double parse = bestOf(runs, [&] { document = QJsonDocument::fromJson(bytes); });
        const QJsonObject root = document.object();
        // The whole dispatch first: it also warms the allocator for the rest.
        const double dispatch = bestOf(runs, [&] { model.processJsonDocument(document); });
        int rows = 0;
        const double convert = bestOf(runs, [&] {
            DisplayRows result = model.processRanking(root.value("ranking").toArray());
            result += model.processTeams(root.value("team").toObject());
            rows = result.size();
        });
        const double rowsPerSecond = rows / ((parse + dispatch) / 1000.0);
        std::printf("%9d %9d %8.1f %10.2f %10.2f %10.2f %13.0f %10.0f%%\n", archers, rows,
                    bytes.size() / 1048576.0, parse, convert, dispatch, rowsPerSecond,
                    100.0 * convert / parse);
    }
    return 0;
}
