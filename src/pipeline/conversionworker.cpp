#include "conversionworker.h"

#include <QDebug>

#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

ConversionWorker::ConversionWorker(Conversion conversion)
    : m_conversion(std::move(conversion))
{
    qRegisterMetaType<ConvertedDocumentPointer>();
}

void ConversionWorker::post(ConversionJob job)
{
    bool wasEmpty = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wasEmpty = !m_waiting.has_value();
        if (!wasEmpty) {
            m_dropped.push_back(std::move(*m_waiting));
            ++m_droppedSinceLog;
        }
        m_waiting = std::move(job);
    }
    // One conversion is queued for as long as a job waits.
    if (wasEmpty)
        QMetaObject::invokeMethod(this, &ConversionWorker::convertWaiting, Qt::QueuedConnection);
}

void ConversionWorker::release(DisplayRows rows)
{
    // Through the guarded list, not in the queued call: the call is freed by
    // whichever thread lets go of it last, which could free the rows too.
    bool wasEmpty = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wasEmpty = m_released.empty();
        m_released.push_back(std::move(rows));
    }
    if (wasEmpty)
        QMetaObject::invokeMethod(this, &ConversionWorker::freeReleased, Qt::QueuedConnection);
}

void ConversionWorker::freeReleased()
{
    std::vector<DisplayRows> released;
    std::vector<ConversionJob> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        released.swap(m_released);
        dropped.swap(m_dropped);
    }
    int rows = 0;
    for (const DisplayRows &set : released)
        rows += set.size();
    released.clear();
    const bool droppedAny = !dropped.empty();
    dropped.clear();
    // A dropped job's document may have been of any size: the memory is
    // given back after drops too, but at most once a second, as a flood of
    // small documents drops hundreds a second.
    const auto now = std::chrono::steady_clock::now();
    if (rows >= kLargeRowSet ||
        (droppedAny && now - m_lastTrim >= std::chrono::milliseconds(kDropLogIntervalMs))) {
        m_lastTrim = now;
        returnFreedMemory();
    }
}

void ConversionWorker::returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void ConversionWorker::logDropped(bool now)
{
    const auto time = std::chrono::steady_clock::now();
    if (!now && time - m_lastDropLog < std::chrono::milliseconds(kDropLogIntervalMs))
        return;
    qint64 dropped = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::swap(dropped, m_droppedSinceLog);
    }
    if (dropped == 0)
        return;
    m_lastDropLog = time;
    qWarning().noquote()
        << QStringLiteral("Dropped %1 documents: newer ones arrived before they were converted")
               .arg(dropped);
}

void ConversionWorker::convertWaiting()
{
    std::optional<ConversionJob> job;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        job.swap(m_waiting);
    }
    // The jobs this one replaced.
    freeReleased();
    logDropped(false);
    if (!job)
        return;
    // The receiver shows every result in order: rows handed over after the
    // job was made are on screen when this result arrives.
    const bool handedOverSince = m_lastSequence > job->shownSequence;
    auto result = std::make_shared<ConvertedDocument>(
        handedOverSince ? m_conversion(*job, m_lastSequence, m_lastRows)
                        : m_conversion(*job, job->shownSequence, job->shownRows));
    m_lastSequence = result->sequence;
    const int replacedRows = m_lastRows.size();
    m_lastRows = result->picture.rows;
    m_lastDocument = job->document;
    job.reset();
    emit converted(std::move(result));
    if (replacedRows >= kLargeRowSet)
        returnFreedMemory();
}

void ConversionWorker::threadFinished()
{
    freeReleased();
    logDropped(true);
    m_lastRows.clear();
    m_lastDocument = QJsonObject();
}
