#pragma once

#include "conversionjob.h"
#include "documentpicture.h"
#include "longesttexts.h"
#include "rowdiff.h"

#include <QMetaType>
#include <QVector>

#include <memory>

// A converted document, ready to be shown: its picture and how its rows line
// up with the rows of the job it was compared with. The model that shows it
// only moves rows and signals.
struct ConvertedDocument
{
    quint64 sequence = 0;
    // The job whose rows the hunks and changes start from.
    quint64 baseSequence = 0;
    // As the job said.
    DocumentType::Type type = DocumentType::Ranking;
    bool newDocument = false;
    DocumentPicture picture;
    QVector<RowDiff::Hunk> hunks;
    QVector<RowDiff::Change> changes;
    LongestTexts longest;

    // Converts the job's document, lines its rows up with `baseRows`, the
    // rows of job `baseSequence`, and finds the longest texts of its columns.
    // Reads only its arguments: safe in any thread.
    static ConvertedDocument of(const ConversionJob &job, quint64 baseSequence,
                                const DisplayRows &baseRows);
};

using ConvertedDocumentPointer = std::shared_ptr<const ConvertedDocument>;
Q_DECLARE_METATYPE(ConvertedDocumentPointer)
