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
    // The list model's own: whether the row stands out because a new
    // document changed it.
    StandsOut,
};

// The roles of the values a display row holds. Roles after Last, if any, are
// the list model's own, answered by it for every row.
constexpr int First = RowType;
constexpr int Last = MatchMarker5;
constexpr int Count = Last - First + 1;
// Volleys and markers of a match row: five each.
constexpr int MatchVolleyCount = 5;

struct NamedRole
{
    Role role;
    const char *name;
};

// A role is declared above and named here, nothing else.
inline constexpr NamedRole kNames[] = {
    {RowType, "rowType"},
    {Name, "name"},
    {Club, "club"},
    {Rank, "rank"},
    {Position, "position"},
    {Volley, "volley"},
    {Score, "score"},
    {OverallScore, "overallScore"},
    {Trend, "trend"},
    {Shift, "shift"},
    {CurrentRound, "currentRound"},
    {Span, "span"},
    {Location, "location"},
    {Categ, "categ"},
    {Trispot, "trispot"},
    {Winner, "winner"},
    {MatchVolley1, "matchVolley1"},
    {MatchVolley2, "matchVolley2"},
    {MatchVolley3, "matchVolley3"},
    {MatchVolley4, "matchVolley4"},
    {MatchVolley5, "matchVolley5"},
    {MatchMarker1, "matchMarker1"},
    {MatchMarker2, "matchMarker2"},
    {MatchMarker3, "matchMarker3"},
    {MatchMarker4, "matchMarker4"},
    {MatchMarker5, "matchMarker5"},
    {StandsOut, "standsOut"},
};
static_assert(sizeof kNames / sizeof *kNames >= Count, "every role of the rows has a name");

// kNames as a table, built once; every call returns a shared copy.
const QHash<int, QByteArray> &names();

} // namespace Roles
