/*
 * Builds the finished value in one go: the picture comes first, because both the comparison and
 * the longest texts need its rows.
 */
#include "converteddocument.h"

#include "documentconverter.h"

ConvertedDocument ConvertedDocument::of(const ConversionJob &job, quint64 baseSequence,
                                        const DisplayRows &baseRows)
{
    ConvertedDocument converted;
    converted.sequence = job.sequence;
    converted.baseSequence = baseSequence;
    converted.type = job.type;
    converted.newDocument = job.newDocument;
    converted.picture = DocumentConverter::picture(job.document, job.type, job.filter);
    // Hunks and changes apply only to these base rows, so baseSequence must name the job they came
    // from.
    const RowDiff diff(baseRows, converted.picture.rows);
    converted.hunks = diff.hunks();
    converted.changes = diff.changes();
    converted.longest = LongestTexts(converted.picture.rows);
    return converted;
}
