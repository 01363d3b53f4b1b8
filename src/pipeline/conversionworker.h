#pragma once

#include "conversionjob.h"
#include "converteddocument.h"

#include <QObject>

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// Converts documents and lines their rows up with the rows on screen in a
// thread of its own (see WorkerThread), so that the thread that draws only
// moves rows and signals.
//
// Only the newest job waits: a job posted while another waits replaces it,
// as each converted document replaces the whole picture. A job already being
// converted is finished and handed over; the results come out in the order of
// their jobs, each lined up with the rows of the result before it, which the
// receiver has shown by then.
class ConversionWorker : public QObject
{
    Q_OBJECT

public:
    using Conversion = std::function<ConvertedDocument(
        const ConversionJob &job, quint64 baseSequence, const DisplayRows &baseRows)>;

    // `conversion` is ConvertedDocument::of but for tests that hold a job in
    // the middle of its conversion.
    explicit ConversionWorker(Conversion conversion = &ConvertedDocument::of);

    // Safe from any thread.
    void post(ConversionJob job);
    // Releases rows taken off the screen in the worker's thread: a long list
    // takes a while to free. Safe from any thread.
    void release(DisplayRows rows);

    // WorkerThread's hooks: nothing is made in the thread but the results.
    void threadStarted() {}
    void threadFinished();

signals:
    // Emitted in the worker's thread.
    void converted(ConvertedDocumentPointer document);

private:
    void convertWaiting();
    void freeReleased();

    const Conversion m_conversion;
    std::mutex m_mutex;
    std::optional<ConversionJob> m_waiting;
    std::vector<DisplayRows> m_released;

    // Only touched in the worker's thread. The rows of the last result and
    // its job's document: a document and rows left behind are released here,
    // not in the thread that draws.
    quint64 m_lastSequence = 0;
    DisplayRows m_lastRows;
    QJsonObject m_lastDocument;
};
