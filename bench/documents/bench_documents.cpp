// How long a results document of a national-size competition takes from bytes
// to rows: the JSON parse alone, the conversion alone, the whole dispatch and
// parse and dispatch together, for 1,000, 10,000 and 100,000 archers. Each
// figure comes with rows per second and bytes per second.
//
// Then the updates that change the rows the most scattered way, on a target
// list of 10,000 and 100,000 archers that scrolls:
// every other row removed, a row inserted after every row, only the first and
// the last rows changed; next to each, the conversion of the same document
// alone, the floor an update is measured against. The row inserted after
// every row is measured once more with the scene's loop over the rows
// attached to the model, as on screen, where every signal reaches it.
//
//   bench_documents --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//   bench_documents --benchmark_out=documents.json --benchmark_out_format=json
#include "model/contentfilter.h"
#include "model/documentconverter.h"
#include "model/listmodel.h"
#include "scene/loopingrows.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>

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

// One document of each size, made once, with the rows it gives.
struct Sample
{
    QByteArray bytes;
    QJsonDocument document;
    int rows = 0;
};

// Made in main(), after the application object and the settings folder.
ListModel *g_model = nullptr;

ListModel &model()
{
    return *g_model;
}

DisplayRows convert(const QJsonObject &root)
{
    return DocumentConverter::picture(root, DocumentType::Ranking, ContentFilter()).rows;
}

const Sample &sample(int archers)
{
    static std::map<int, Sample> samples;
    Sample &sample = samples[archers];
    if (sample.bytes.isEmpty()) {
        sample.bytes = rankingDocument(archers);
        sample.document = QJsonDocument::fromJson(sample.bytes);
        sample.rows = convert(sample.document.object()).size();
    }
    return sample;
}

// Rows and bytes of the document per second of the timed work.
void count(benchmark::State &state, const Sample &sample)
{
    state.counters["rows"] = sample.rows;
    state.counters["rows/s"] =
        benchmark::Counter(sample.rows, benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(state.iterations() * sample.bytes.size());
}

// The whole dispatch comes first: it also warms the allocator for the rest.
void dispatch(benchmark::State &state)
{
    const Sample &document = sample(int(state.range(0)));
    for (auto _ : state)
        model().processJsonDocument(document.document);
    count(state, document);
}

void parse(benchmark::State &state)
{
    const Sample &document = sample(int(state.range(0)));
    for (auto _ : state) {
        QJsonDocument parsed = QJsonDocument::fromJson(document.bytes);
        benchmark::DoNotOptimize(parsed);
    }
    count(state, document);
}

void conversion(benchmark::State &state)
{
    const Sample &document = sample(int(state.range(0)));
    const QJsonObject root = document.document.object();
    for (auto _ : state) {
        DisplayRows rows = convert(root);
        benchmark::DoNotOptimize(rows);
    }
    count(state, document);
}

// What a document costs from its bytes to the list: parse, then dispatch.
void parseAndDispatch(benchmark::State &state)
{
    const Sample &document = sample(int(state.range(0)));
    for (auto _ : state)
        model().processJsonDocument(QJsonDocument::fromJson(document.bytes));
    count(state, document);
}

// A target list: a blank row, then one row per archer.
QJsonDocument targetList(const QVector<int> &archers, const QString &changedName = QString())
{
    QJsonArray list;
    for (int i : archers) {
        const bool changed =
            !changedName.isEmpty() && (i == archers.first() || i == archers.last());
        list.append(
            QJsonObject{{"name", changed ? changedName : QStringLiteral("Archer %1").arg(i)},
                        {"club", QStringLiteral("Club %1").arg(i % 500)},
                        {"categ", QStringLiteral("C%1").arg(i % 12)},
                        {"position", QStringLiteral("%1A").arg(i)}});
    }
    return QJsonDocument(QJsonObject{{"dataType", "position"}, {"archerList", list}});
}

QVector<int> archers(int count, int step = 1)
{
    QVector<int> numbers;
    for (int i = 0; i < count; i += step)
        numbers.append(i);
    return numbers;
}

enum class Shape { EveryOtherRemoved, RowInsertedAfterEach, FirstAndLastChanged };

// The document on screen before the update, and the one the update shows.
std::pair<QJsonDocument, QJsonDocument> shapeDocuments(Shape shape, int count)
{
    switch (shape) {
    case Shape::EveryOtherRemoved:
        return {targetList(archers(count)), targetList(archers(count, 2))};
    case Shape::RowInsertedAfterEach:
        return {targetList(archers(count, 2)), targetList(archers(count))};
    case Shape::FirstAndLastChanged:
        break;
    }
    return {targetList(archers(count)), targetList(archers(count), QStringLiteral("Changed"))};
}

// Only the update is timed; the model goes back to the document before it untimed.
void update(benchmark::State &state, Shape shape)
{
    const auto [before, after] = shapeDocuments(shape, int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        model().processJsonDocument(before);
        state.ResumeTiming();
        model().processJsonDocument(after);
    }
    state.counters["rows"] = model().rowCount();
}

void updateEveryOtherRemoved(benchmark::State &state)
{
    update(state, Shape::EveryOtherRemoved);
}

void updateRowInsertedAfterEach(benchmark::State &state)
{
    update(state, Shape::RowInsertedAfterEach);
}

void updateRowInsertedAfterEachLooped(benchmark::State &state)
{
    // The rows of a 1080p screen of rows of 40 pixels, and the one leaving.
    LoopingRows loop;
    loop.setRepeated(28);
    loop.setSourceModel(g_model);
    update(state, Shape::RowInsertedAfterEach);
}

void updateFirstAndLastChanged(benchmark::State &state)
{
    update(state, Shape::FirstAndLastChanged);
}

// The floor: the rows of the full target list converted, nothing shown.
void targetListConversion(benchmark::State &state)
{
    const QJsonArray list =
        targetList(archers(int(state.range(0)))).object().value("archerList").toArray();
    for (auto _ : state) {
        DisplayRows rows = DocumentConverter::positions(list);
        benchmark::DoNotOptimize(rows);
    }
}

void updateSizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

void sizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(dispatch)->Apply(sizes);
BENCHMARK(parse)->Apply(sizes);
BENCHMARK(conversion)->Apply(sizes);
BENCHMARK(parseAndDispatch)->Apply(sizes);
BENCHMARK(targetListConversion)->Apply(updateSizes);
BENCHMARK(updateEveryOtherRemoved)->Apply(updateSizes);
BENCHMARK(updateRowInsertedAfterEach)->Apply(updateSizes);
BENCHMARK(updateRowInsertedAfterEachLooped)->Apply(updateSizes);
BENCHMARK(updateFirstAndLastChanged)->Apply(updateSizes);

void discardMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

int main(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QCoreApplication app(argc, argv);
    // The list model reads and writes its settings: never the user's own.
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    qInstallMessageHandler(discardMessages);
    ListModel listModel;
    g_model = &listModel;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
