#include "roles.h"

namespace Roles {

const QHash<int, QByteArray> &names()
{
    static const QHash<int, QByteArray> table = {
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
    };
    return table;
}

} // namespace Roles
