#pragma once

#include "conversionjob.h"
#include "converteddocument.h"

#include <QObject>

// Where a model sends its documents to be converted away from the thread
// that draws, and where they come back from, converted. The model knows only
// this; the thread that does the work (ConversionWorker) is wired to it from
// outside.
class ConversionQueue : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Safe from any thread.
    virtual void post(ConversionJob job) = 0;
    // Frees rows the model no longer shows, away from the thread that draws:
    // a long list takes a while to free. Safe from any thread.
    virtual void release(DisplayRows rows) = 0;

signals:
    // Each posted job that was converted, in the order of the jobs; may be
    // emitted in another thread.
    void converted(ConvertedDocumentPointer document);
};
