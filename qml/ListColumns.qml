import QtQuick 2.7
import Kolven.Scene 1.0
import Kolven.Model 1.0

// The widest text of the columns that the rows of a list draw alike, at the
// rows' font size: the names and the clubs, that the numbers follow; the
// ranks, whose box holds the longest; the numbers, that share one size
// through the list; the volley cells that the matches use.
// Measured again only when the rows or the size change, never while the
// list scrolls.
Item {
    id: columns

    property var model: null
    property int pixelSize: 1

    // Widths in pixels at `pixelSize`.
    readonly property real rankName: rankNames.widest
    readonly property real rankRank: rankRanks.widest
    readonly property real rankClub: rankClubs.widest
    readonly property real teamName: teamNames.widest
    readonly property real positionName: positionNames.widest
    readonly property real teamRank: teamRanks.widest
    // Volley, score, overall score.
    readonly property var rankNumbers: [rankVolleys.widest, rankScores.widest, rankTotals.widest]
    readonly property real teamScore: teamScores.widest
    readonly property real matchName: matchNames.widest
    // Volleys, score, rank.
    readonly property var matchNumbers: [matchVolleys.widest, matchScores.widest, matchRanks.widest]
    // The volley cells up to the last one that a match of the list uses.
    readonly property int matchVolleySlots: {
        var used = matchVolleys.usedRoles
        var slots = 0
        for (var i = 0; i < used.length; ++i)
            slots = Math.max(slots, matchVolleys.roles.indexOf(used[i]) + 1)
        return slots
    }

    ListColumn {
        id: rankNames
        model: columns.model
        rowType: RowType.Rank
        roles: ["name"]
        pixelSize: columns.pixelSize
    }
    ListColumn {
        id: rankClubs
        model: columns.model
        rowType: RowType.Rank
        roles: ["club"]
        pixelSize: columns.pixelSize
    }
    ListColumn {
        id: rankRanks
        model: columns.model
        rowType: RowType.Rank
        roles: ["rank"]
        pixelSize: columns.pixelSize
    }
    ListColumn {
        id: rankVolleys
        model: columns.model
        rowType: RowType.Rank
        roles: ["volley"]
        // As the row shows them; a row without a volley shows "(?)".
        before: "("
        after: ")"
        alsoShown: ["(?)"]
        pixelSize: columns.pixelSize
    }
    ListColumn {
        id: rankScores
        model: columns.model
        rowType: RowType.Rank
        roles: ["score"]
        // A row without a score shows "(?)".
        alsoShown: ["(?)"]
        pixelSize: columns.pixelSize
    }
    ListColumn {
        id: rankTotals
        model: columns.model
        rowType: RowType.Rank
        roles: ["overallScore"]
        pixelSize: columns.pixelSize
    }
    ListColumn {
        id: teamScores
        model: columns.model
        rowType: RowType.Team
        roles: ["score"]
        pixelSize: columns.pixelSize
    }
    ListColumn {
        id: positionNames
        model: columns.model
        rowType: RowType.Position
        roles: ["name"]
        pixelSize: columns.pixelSize
    }
    ListColumn {
        id: teamNames
        model: columns.model
        rowType: RowType.Team
        roles: ["name"]
        pixelSize: columns.pixelSize
    }
    ListColumn {
        id: teamRanks
        model: columns.model
        rowType: RowType.Team
        roles: ["rank"]
        pixelSize: columns.pixelSize
    }
    ListColumn {
        id: matchNames
        model: columns.model
        rowType: RowType.Match
        roles: ["name"]
        pixelSize: columns.pixelSize
    }
    ListColumn {
        id: matchVolleys
        model: columns.model
        rowType: RowType.Match
        roles: ["matchVolley1", "matchVolley2", "matchVolley3", "matchVolley4", "matchVolley5"]
        pixelSize: columns.pixelSize
    }
    ListColumn {
        id: matchScores
        model: columns.model
        rowType: RowType.Match
        roles: ["score"]
        pixelSize: columns.pixelSize
    }
    ListColumn {
        id: matchRanks
        model: columns.model
        rowType: RowType.Match
        roles: ["rank"]
        pixelSize: columns.pixelSize
    }
}
