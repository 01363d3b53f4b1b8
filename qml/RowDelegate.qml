import QtQuick 2.8
import Kolven.Model 1.0

// The item that draws one row of the list: the one place that says which
// item draws each row type and what of the row and of the list it reads.
// Every type the model sends has one here (a test walks the types); any
// other value loads nothing and takes no room.
Loader {
    id: row

    // The row's values, by role name: the view's `model` of the delegate.
    property QtObject values: null
    property int rowType: -1
    // The list view the row belongs to: its font ratio, the columns the
    // operator shows, the widths the rows' columns share (`columns`) and the
    // widest category (`categoryWidest`).
    property Item view: null

    // Adverts reach over the rows around them, and blank rows draw nothing:
    // neither is drawn into a texture of its own while the list travels.
    readonly property bool texturable: rowType !== RowType.Advert && rowType !== RowType.Blank

    height: sourceComponent ? view.listRowHeight : 0

    readonly property bool standsOut: values !== null && values.standsOut === true
    // The width of the row's picture while it travels: as far as its item
    // draws (`drawnWidth`, where the type says), the whole row where it does
    // not or while the row stands out, its band reaching across.
    readonly property real pictureWidth: {
        var drawn = item && item.drawnWidth !== undefined && !standsOut ? item.drawnWidth : width
        return Math.max(1, Math.min(width, Math.ceil(drawn)))
    }

    // Behind the texts of the row's item, whichever it is: the model marks
    // only the rows that may stand out. Hidden, it costs no drawing.
    RowMark {
        parent: row.item
        z: -1
        width: row.width
        height: row.height
        visible: row.standsOut
    }

    sourceComponent: {
        switch (rowType) {
        case RowType.Rank: return rankRow
        case RowType.Blank: return blankRow
        case RowType.Position: return positionRow
        case RowType.Cut: return cutRow
        case RowType.Categ: return titleRow
        case RowType.Title: return titleRow
        case RowType.Advert: return advertRow
        case RowType.Team: return teamRow
        case RowType.Match: return matchRow
        default: return null
        }
    }

    Component {
        id: rankRow
        RankItem {
            objectName: "rankRow"
            fontRatio: row.view.listFontRatio
            visiblePosition: row.view.positionVisible
            visibleTrend: row.view.trendVisible
            visibleShift: row.view.shiftVisible
            visibleClub: row.view.clubVisible
            rank: row.values.rank
            name: row.values.name
            club: row.values.club
            position: row.values.position
            volley: row.values.volley
            score: row.values.score
            overallScore: row.values.overallScore
            trend: row.values.trend
            shift: row.values.shift
            currentRound: row.values.currentRound
            nameWidest: row.view.columns.rankName
            rankWidest: row.view.columns.rankRank
            clubWidest: row.view.columns.rankClub
            numberWidest: row.view.columns.rankNumbers
        }
    }
    Component {
        id: blankRow
        Item {
            objectName: "blankRow"
        }
    }
    Component {
        id: titleRow
        TitleItem {
            objectName: "titleRow"
            fontRatio: row.view.listFontRatio
            name: row.values.name
        }
    }
    Component {
        id: cutRow
        CutItem {
            objectName: "cutRow"
            fontRatio: row.view.listFontRatio
        }
    }
    Component {
        id: advertRow
        // As wide as the view says, over the columns to its right, or not
        // drawn at all.
        Item {
            objectName: "advertRow"
            AdvertItem {
                width: row.view.advertWidth
                height: parent.height
                visible: row.view.advertShown
                span: row.values.span
                location: row.values.location
            }
        }
    }
    Component {
        id: teamRow
        TeamItem {
            objectName: "teamRow"
            fontRatio: row.view.listFontRatio
            rank: row.values.rank
            name: row.values.name
            score: row.values.score
            scoreWidest: row.view.columns.teamScore
            rankWidest: row.view.columns.teamRank
            nameWidest: row.view.columns.teamName
        }
    }
    Component {
        id: positionRow
        PositionItem {
            objectName: "positionRow"
            fontRatio: row.view.listFontRatio
            visibleClub: row.view.clubVisible
            categWidest: row.view.categoryWidest
            nameWidest: row.view.columns.positionName
            name: row.values.name
            club: row.values.club
            categ: row.values.categ
            position: row.values.position
            trispot: row.values.trispot
        }
    }
    Component {
        id: matchRow
        MatchItem {
            objectName: "matchRow"
            fontRatio: row.view.listFontRatio
            rank: row.values.rank
            name: row.values.name
            score: row.values.score
            outcome: row.values.winner
            volleys: [row.values.matchVolley1, row.values.matchVolley2, row.values.matchVolley3,
                row.values.matchVolley4, row.values.matchVolley5]
            markers: [row.values.matchMarker1, row.values.matchMarker2, row.values.matchMarker3,
                row.values.matchMarker4, row.values.matchMarker5]
            volleySlots: row.view.columns.matchVolleySlots
            nameWidest: row.view.columns.matchName
            numberWidest: row.view.columns.matchNumbers
        }
    }
}
