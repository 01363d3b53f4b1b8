#pragma once

#include "displayrow.h"

#include <QJsonArray>
#include <QJsonObject>

// Turns the parts of a results document into display rows. Each function reads
// only its argument and returns a fresh list in display order.
class DocumentConverter
{
public:
    // The `ranking` array of a "ranking" document.
    static DisplayRows ranking(const QJsonArray &ranking);
    // The `team` object of a "ranking" document.
    static DisplayRows teams(const QJsonObject &team);
    // The `archerList` array of a "position" document.
    static DisplayRows positions(const QJsonArray &archerList);
    // The `targetList` array of a "matches" document.
    static DisplayRows matches(const QJsonArray &targetList);

private:
    static void appendCategory(DisplayRows &rows, const QJsonObject &category);
    static void appendMatch(DisplayRows &rows, const QJsonObject &target);
    static QVector<int> volleyScores(const QJsonArray &volleyList);
};
