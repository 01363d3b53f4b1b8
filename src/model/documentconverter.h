#pragma once

#include "displayrow.h"
#include "documentpicture.h"
#include "documenttype.h"

#include <QJsonArray>
#include <QJsonObject>

class ContentFilter;

// Turns a results document into what the screen shows of it. Each function
// reads only its arguments and returns a fresh result, rows in display order.
class DocumentConverter
{
public:
    // The whole picture of a document of a known type, with only the
    // categories `filter` chooses.
    static DocumentPicture picture(const QJsonObject &root, DocumentType::Type type,
                                   const ContentFilter &filter);

    // The `ranking` array of a ranking document.
    static DisplayRows ranking(const QJsonArray &ranking);
    // The `team` object of a ranking document.
    static DisplayRows teams(const QJsonObject &team);
    // The `archerList` array of a position document.
    static DisplayRows positions(const QJsonArray &archerList);
    // The `targetList` array of a matches document.
    static DisplayRows matches(const QJsonArray &targetList);

private:
    static void appendCategory(DisplayRows &rows, const QJsonObject &category);
    static void appendMatch(DisplayRows &rows, const QJsonObject &target);
    static QVector<int> volleyScores(const QJsonArray &volleyList);
};
