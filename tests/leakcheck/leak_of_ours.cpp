// Leaks one list model holding a document, as a fault of ours would: the
// leak check at exit must report it, whatever the suppressions list. A leaked
// QObject points to its private part and back, so the report calls it
// "indirect": the test looks for the allocation in this file, not for the word.
#include "model/listmodel.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>

#include <thread>

namespace {

[[gnu::noinline]] void leakOneModel()
{
    QFile sample(QStringLiteral(":/json/democontent.json"));
    sample.open(QIODevice::ReadOnly);
    auto *model = new ListModel;
    model->processJsonDocument(QJsonDocument::fromJson(sample.readAll()));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // In a thread that then ends: a stale copy of the pointer left on the
    // main thread's stack would otherwise hide the leak from the check.
    std::thread(leakOneModel).join();
    return 0;
}
