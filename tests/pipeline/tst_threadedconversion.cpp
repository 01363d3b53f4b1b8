#include "../model/modelfixture.h"
#include "isolatedsettings.h"
#include "link/workerthread.h"
#include "logcapture.h"
#include "model/listmodel.h"
#include "pipeline/conversionworker.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <memory>
#include <mutex>

using namespace ModelFixture;

namespace {

// A bound on waiting for the worker's thread, never a pause.
constexpr int kConvertedWithin = 20000;

// A "position" document with a title and archers given as "name/category".
QJsonDocument targets(const QString &title, const QStringList &archers)
{
    QJsonArray list;
    for (const QString &archer : archers)
        list.append(
            QJsonObject{{"name", archer.section('/', 0, 0)}, {"categ", archer.section('/', 1, 1)}});
    return QJsonDocument(
        QJsonObject{{"dataType", "position"}, {"title", title}, {"archerList", list}});
}

QJsonDocument targets(const QString &title)
{
    return targets(title, {title + " 1/Men", title + " 2/Women", title + " 3/Men"});
}

// Every value of every row.
QVector<QVariantList> rows(const QAbstractItemModel &model)
{
    QVector<QVariantList> all;
    for (int row = 0; row < model.rowCount(); ++row) {
        QVariantList values;
        for (int role = Roles::First; role <= Roles::Last; ++role)
            values << value(model, row, role);
        all << values;
    }
    return all;
}

// The real conversion, which can be held in its middle, in the worker's
// thread, while the test goes on; it notes what each job converted.
class HeldConversion
{
public:
    ConversionWorker::Conversion conversion()
    {
        return [this](const ConversionJob &job, quint64 baseSequence, const DisplayRows &base) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_converted << job.document.value("title").toString() + " [" +
                                   job.filter.categories().join(',') + "]";
            }
            if (m_hold.exchange(false)) {
                m_entered.release();
                m_released.acquire();
            }
            return ConvertedDocument::of(job, baseSequence, base);
        };
    }

    void holdNext() { m_hold = true; }
    // A bounded wait on the worker's thread, which is running.
    bool waitUntilHeld() { return m_entered.tryAcquire(1, kConvertedWithin); }
    void release() { m_released.release(); }

    QStringList converted()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_converted, {});
    }

private:
    std::atomic<bool> m_hold{false};
    QSemaphore m_entered;
    QSemaphore m_released;
    std::mutex m_mutex;
    QStringList m_converted;
};

} // namespace

class TestThreadedConversion : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_settings = std::make_unique<IsolatedSettings>(); }

    void olderConversionNeverOvertakesNewerOne_data();
    void olderConversionNeverOvertakesNewerOne();
    void quitsWhileConverting();

private:
    std::unique_ptr<IsolatedSettings> m_settings;
};

void TestThreadedConversion::olderConversionNeverOvertakesNewerOne_data()
{
    // While the document "A" is being converted, these steps follow: a title
    // is a new document, "=..." a new choice of categories (none: all).
    QTest::addColumn<QStringList>("steps");
    // What was converted from the moment "A" was, in order.
    QTest::addColumn<QStringList>("converted");
    // The jobs replaced while they waited, as the log counts them.
    QTest::addColumn<int>("dropped");

    QTest::newRow("newer document") << QStringList{"B"} << QStringList{"A []", "B []"} << 0;
    QTest::newRow("choice of categories")
        << QStringList{"=Women"} << QStringList{"A []", "A [Women]"} << 0;
    QTest::newRow("document, then a choice")
        << QStringList{"B", "=Women"} << QStringList{"A []", "B [Women]"} << 1;
    QTest::newRow("choice, then a document")
        << QStringList{"=Women", "B"} << QStringList{"A []", "B [Women]"} << 1;
    QTest::newRow("only the newest of a burst waits")
        << QStringList{"B", "C", "=Men", "D", "=Women", "E"} << QStringList{"A []", "E [Women]"}
        << 5;
    QTest::newRow("choice taken back")
        << QStringList{"=Women", "="} << QStringList{"A []", "A []"} << 1;
}

void TestThreadedConversion::olderConversionNeverOvertakesNewerOne()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, converted);
    QFETCH(int, dropped);

    LogCapture log;
    HeldConversion held;
    WorkerThread<ConversionWorker> thread(held.conversion());
    ListModel model;
    model.convertIn(thread.worker());
    model.processJsonDocument(targets("Start"));
    QTRY_VERIFY_WITH_TIMEOUT(!model.converting(), kConvertedWithin);
    QCOMPARE(model.title(), QStringLiteral("Start"));
    held.converted();

    held.holdNext();
    model.processJsonDocument(targets("A"));
    QVERIFY(held.waitUntilHeld());
    QVERIFY(model.converting());
    QSignalSpy titles(&model, &ListModel::titleChanged);
    QString last = "A";
    for (const QString &step : steps) {
        if (step.startsWith('=')) {
            model.setShownCategories(step.mid(1).split(',', Qt::SkipEmptyParts));
        } else {
            model.processJsonDocument(targets(step));
            last = step;
        }
    }
    // Nothing is shown before the held conversion ends.
    QCOMPARE(model.title(), QStringLiteral("Start"));
    held.release();
    QTRY_VERIFY_WITH_TIMEOUT(!model.converting(), kConvertedWithin);

    QCOMPARE(held.converted(), converted);
    // The held result came first, or was not shown at all; the newest last.
    QVERIFY(!titles.isEmpty());
    QCOMPARE(titles.last().first().toString(), last);
    for (int i = 0; i + 1 < titles.size(); ++i)
        QCOMPARE(titles.at(i).first().toString(), QStringLiteral("A"));

    ListModel fresh;
    fresh.setShownCategories(model.shownCategories());
    fresh.processJsonDocument(targets(last));
    QCOMPARE(model.title(), fresh.title());
    QCOMPARE(model.documentCategories(), fresh.documentCategories());
    QCOMPARE(rows(model), rows(fresh));

    // Every drop is counted, at the latest when the thread ends.
    thread.quit();
    QVERIFY(thread.wait(kConvertedWithin));
    const QRegularExpression line(QStringLiteral(
        "^Dropped (\\d+) documents: newer ones arrived before they were converted$"));
    int logged = 0;
    for (const QString &message : log.messages(QtWarningMsg)) {
        const QRegularExpressionMatch match = line.match(message);
        QVERIFY2(match.hasMatch(), qPrintable(message));
        logged += match.captured(1).toInt();
    }
    QCOMPARE(logged, dropped);
}

void TestThreadedConversion::quitsWhileConverting()
{
    // The program quits while a document is being converted and another
    // waits: the thread ends, nothing is shown after the model is gone.
    HeldConversion held;
    auto thread = std::make_unique<WorkerThread<ConversionWorker>>(held.conversion());
    {
        ListModel model;
        model.convertIn(thread->worker());
        held.holdNext();
        model.processJsonDocument(targets("A"));
        QVERIFY(held.waitUntilHeld());
        model.processJsonDocument(targets("B"));
        thread->quit();
        held.release();
        QVERIFY(thread->wait(kConvertedWithin));
    }
    QCoreApplication::processEvents();
    thread.reset();
}

QTEST_GUILESS_MAIN(TestThreadedConversion)
#include "tst_threadedconversion.moc"
