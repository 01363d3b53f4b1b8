#include "conversionworker.h"

#include <utility>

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
    std::lock_guard<std::mutex> lock(m_mutex);
    released.swap(m_released);
}

void ConversionWorker::convertWaiting()
{
    std::optional<ConversionJob> job;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        job.swap(m_waiting);
    }
    if (!job)
        return;
    // The receiver shows every result in order: rows handed over after the
    // job was made are on screen when this result arrives.
    const bool handedOverSince = m_lastSequence > job->shownSequence;
    auto result = std::make_shared<ConvertedDocument>(
        handedOverSince ? m_conversion(*job, m_lastSequence, m_lastRows)
                        : m_conversion(*job, job->shownSequence, job->shownRows));
    m_lastSequence = result->sequence;
    m_lastRows = result->picture.rows;
    m_lastDocument = job->document;
    job.reset();
    emit converted(std::move(result));
}

void ConversionWorker::threadFinished()
{
    freeReleased();
    m_lastRows.clear();
    m_lastDocument = QJsonObject();
}
