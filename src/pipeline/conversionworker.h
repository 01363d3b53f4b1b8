#pragma once

#include "model/conversionqueue.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// Converts documents and lines their rows up with the rows on screen in a
// thread of its own (see WorkerThread), so that the thread that draws only
// moves rows and signals.
//
// Only the newest job waits: a job posted while another waits replaces it,
// as each converted document replaces the whole picture. The job replaced is
// freed in the worker's thread, not in the one that posts (its document may
// be tens of megabytes), and counted: the count is logged at most once a
// second. A job already being converted is finished and handed over; the
// results come out in the order of their jobs, each lined up with the rows of
// the result before it, which the receiver has shown by then.
//
// After freeing a large set of rows or a large document the worker gives the
// memory back to the system: a huge document replaced by a normal one must
// not leave the program hundreds of megabytes larger.
class ConversionWorker : public ConversionQueue
{
    Q_OBJECT

public:
    static constexpr int kDropLogIntervalMs = 1000;
    // Rows freed at once from which the memory is given back at once.
    static constexpr int kLargeRowSet = 50000;

    using Conversion = std::function<ConvertedDocument(
        const ConversionJob &job, quint64 baseSequence, const DisplayRows &baseRows)>;

    // `conversion` is ConvertedDocument::of but for tests that hold a job in
    // the middle of its conversion.
    explicit ConversionWorker(Conversion conversion = &ConvertedDocument::of);

    void post(ConversionJob job) override;
    void release(DisplayRows rows) override;

    // WorkerThread's hooks: nothing is made in the thread but the results.
    void threadStarted() {}
    void threadFinished();

private:
    void convertWaiting();
    void freeReleased();
    // Logs the jobs dropped since the last line, if a line may be logged
    // now (or `now` regardless).
    void logDropped(bool now);
    // Gives the memory freed back to the system.
    static void returnFreedMemory();

    const Conversion m_conversion;
    std::mutex m_mutex;
    std::optional<ConversionJob> m_waiting;
    std::vector<DisplayRows> m_released;
    // Jobs replaced before they were converted, to be freed here, and how
    // many were dropped since the last line.
    std::vector<ConversionJob> m_dropped;
    qint64 m_droppedSinceLog = 0;

    // Only touched in the worker's thread. The rows of the last result and
    // its job's document: a document and rows left behind are released here,
    // not in the thread that draws.
    quint64 m_lastSequence = 0;
    DisplayRows m_lastRows;
    QJsonObject m_lastDocument;
    // When the last drop line was logged, and when memory was last given
    // back after drops.
    std::chrono::steady_clock::time_point m_lastDropLog;
    std::chrono::steady_clock::time_point m_lastTrim;
};
