#pragma once

#include <QByteArray>
#include <QHash>
#include <Qt>

// The role numbers the scene reads from every display row. The names are the
// ones the scene's delegates use.
namespace Roles {

enum Role : int {
    RowType = Qt::UserRole, // 256
    Name,
    Club,
    Rank,
    Position,
    Volley,
    Score,
    OverallScore,
    Trend,
    Shift,
    CurrentRound,
    Span,
    Location,
    Categ,
    Trispot,
    Winner,
    MatchVolley1,
    MatchVolley2,
    MatchVolley3,
    MatchVolley4,
    MatchVolley5,
    MatchMarker1,
    MatchMarker2,
    MatchMarker3,
    MatchMarker4,
    MatchMarker5, // 281
};

constexpr int First = RowType;
constexpr int Last = MatchMarker5;
constexpr int Count = Last - First + 1;
// Volleys and markers of a match row: five each.
constexpr int MatchVolleyCount = 5;

// Built once; every call returns a shared copy.
const QHash<int, QByteArray> &names();

} // namespace Roles
