// What a new document costs the thread that draws: the CPU time of the main
// thread for each document, from its delivery until its rows are signalled,
// with the conversion in that thread and in a worker's thread, in one run.
//
// usage: kolven-conversion-cost [--only inline|threaded] COUNT DOCUMENT...
//   the documents are given in turn, COUNT in all, to a scrolling list model
//   (after one unmeasured round); prints the median and the mean of each way.
// Run it with XDG_CONFIG_HOME pointing at an empty folder: the model reads
// and writes its settings. Under callgrind, --only and
// --toggle-collect=MainThreadCost::document give the instructions of the main
// thread alone.

#include "link/workerthread.h"
#include "model/listmodel.h"
#include "pipeline/conversionworker.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct MainThreadCost
{
    // One document, from its delivery until the model has shown it and
    // signalled every changed row; returns the main thread's CPU ms.
    static double __attribute__((noinline)) document(ListModel &model, const QJsonDocument &doc)
    {
        const double start = threadCpuMs();
        model.processJsonDocument(doc);
        double spent = threadCpuMs() - start;
        // The wait for the worker is not the main thread's work.
        while (model.converting())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double shown = threadCpuMs();
        // The rows out of sight are signalled in slices on later turns.
        for (int i = 0; i < 200; ++i)
            QCoreApplication::processEvents();
        spent += threadCpuMs() - shown;
        return spent;
    }
};

std::vector<double> run(bool threaded, int count, const std::vector<QJsonDocument> &documents)
{
    std::unique_ptr<WorkerThread<ConversionWorker>> thread;
    ListModel model;
    if (threaded) {
        thread = std::make_unique<WorkerThread<ConversionWorker>>();
        model.convertIn(thread->worker());
    }
    model.setScrollAreaHeight(1080);
    for (const QJsonDocument &doc : documents)
        MainThreadCost::document(model, doc);
    std::vector<double> costs;
    for (int i = 0; i < count; ++i)
        costs.push_back(MainThreadCost::document(model, documents.at(i % documents.size())));
    return costs;
}

void report(const char *way, std::vector<double> costs)
{
    double sum = 0;
    for (double cost : costs)
        sum += cost;
    std::sort(costs.begin(), costs.end());
    std::printf("%-9s documents %zu  main thread CPU ms per document: median %.3f  mean %.3f  "
                "max %.3f\n",
                way, costs.size(), costs.at(costs.size() / 2), sum / costs.size(), costs.back());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString only;
    if (args.size() >= 2 && args.first() == QLatin1String("--only")) {
        only = args.at(1);
        args = args.mid(2);
    }
    const int count = args.isEmpty() ? 0 : args.takeFirst().toInt();
    std::vector<QJsonDocument> documents;
    for (const QString &path : args) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        documents.push_back(QJsonDocument::fromJson(file.readAll()));
    }
    if (count <= 0 || documents.empty()) {
        std::fprintf(stderr, "usage: kolven-conversion-cost [--only inline|threaded] COUNT "
                             "DOCUMENT...\n");
        return 2;
    }
    // Quiet: the model logs every change of its surface.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    if (only.isEmpty() || only == QLatin1String("inline"))
        report("inline", run(false, count, documents));
    if (only.isEmpty() || only == QLatin1String("threaded"))
        report("threaded", run(true, count, documents));
    return 0;
}
