#pragma once

#include "contentfilter.h"
#include "displayrow.h"
#include "documenttype.h"

#include <QJsonObject>

// What the list model asks to be converted: a results document of a known
// type with the categories the filter chooses, to be lined up with the rows
// on screen. Every member is shared, not copied: a job costs the thread that
// makes it next to nothing.
struct ConversionJob
{
    // Counts the jobs of one model, from 1: a later job is a newer document
    // or a newer choice of what to show.
    quint64 sequence = 0;
    // The job whose rows were on screen when this one was made (0 for the
    // rows a model starts with), and those rows.
    quint64 shownSequence = 0;
    DisplayRows shownRows;

    QJsonObject document;
    DocumentType::Type type = DocumentType::Ranking;
    ContentFilter filter;
    // A document just received, rather than the sample or the document on
    // screen converted again for a new choice of content: what it changes
    // stands out.
    bool newDocument = false;
};
