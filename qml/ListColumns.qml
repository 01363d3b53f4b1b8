import QtQuick 2.7
import Kolven.Scene 1.0
import Kolven.Model 1.0

// The widest text of the columns that the rows of a list draw alike, at the
// rows' font size: the names, that come before the club; the numbers, that
// share one size through the list; the volley cells that the matches use.
// Measured again only when the rows or the size change, never while the
// list scrolls.
Item {
    id: columns

    property var model: null
    property int pixelSize: 1

    // Widths in pixels at `pixelSize`.
    readonly property real rankName: rankNames.widest
    // Volley, score, overall score.
    readonly property var rankNumbers: [rankVolleys.widest, rankScores.widest, rankTotals.widest]
    readonly property real teamScore: teamScores.widest
    readonly property real matchName: matchNames.widest
    // Volleys, score, rank.
    readonly property var matchNumbers: [matchVolleys.widest, matchScores.widest, matchRanks.widest]
    // The volley cells up to the last one that a match of the list uses.
    readonly property int matchVolleySlots: {
        var used = matchVolleyTexts.usedRoles
        var slots = 0
        for (var i = 0; i < used.length; ++i)
            slots = Math.max(slots, matchVolleyTexts.roles.indexOf(used[i]) + 1)
        return slots
    }

    ColumnTexts {
        id: rankNameTexts
        model: columns.model
        rowType: RowType.Rank
        roles: ["name"]
    }
    WidestText {
        id: rankNames
        texts: rankNameTexts.texts
        pixelSize: columns.pixelSize
    }
    ColumnTexts {
        id: rankVolleyTexts
        model: columns.model
        rowType: RowType.Rank
        roles: ["volley"]
    }
    WidestText {
        id: rankVolleys
        // As the row shows them; a row without a volley shows "(?)".
        texts: rankVolleyTexts.texts.map(function(v) { return "(" + v + ")" }).concat(["(?)"])
        pixelSize: columns.pixelSize
    }
    ColumnTexts {
        id: rankScoreTexts
        model: columns.model
        rowType: RowType.Rank
        roles: ["score"]
    }
    WidestText {
        id: rankScores
        texts: rankScoreTexts.texts
        pixelSize: columns.pixelSize
    }
    ColumnTexts {
        id: rankTotalTexts
        model: columns.model
        rowType: RowType.Rank
        roles: ["overallScore"]
    }
    WidestText {
        id: rankTotals
        texts: rankTotalTexts.texts
        pixelSize: columns.pixelSize
    }
    ColumnTexts {
        id: teamScoreTexts
        model: columns.model
        rowType: RowType.Team
        roles: ["score"]
    }
    WidestText {
        id: teamScores
        texts: teamScoreTexts.texts
        pixelSize: columns.pixelSize
    }
    ColumnTexts {
        id: matchNameTexts
        model: columns.model
        rowType: RowType.Match
        roles: ["name"]
    }
    WidestText {
        id: matchNames
        texts: matchNameTexts.texts
        pixelSize: columns.pixelSize
    }
    ColumnTexts {
        id: matchVolleyTexts
        model: columns.model
        rowType: RowType.Match
        roles: ["matchVolley1", "matchVolley2", "matchVolley3", "matchVolley4", "matchVolley5"]
    }
    WidestText {
        id: matchVolleys
        texts: matchVolleyTexts.texts
        pixelSize: columns.pixelSize
    }
    ColumnTexts {
        id: matchScoreTexts
        model: columns.model
        rowType: RowType.Match
        roles: ["score"]
    }
    WidestText {
        id: matchScores
        texts: matchScoreTexts.texts
        pixelSize: columns.pixelSize
    }
    ColumnTexts {
        id: matchRankTexts
        model: columns.model
        rowType: RowType.Match
        roles: ["rank"]
    }
    WidestText {
        id: matchRanks
        texts: matchRankTexts.texts
        pixelSize: columns.pixelSize
    }
}
