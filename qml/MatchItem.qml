import QtQuick 2.7
import Kolven.Model 1.0
import "ScreenGrid.js" as ScreenGrid

// One archer of a head-to-head match.
Item {
    id: matchItem

    property int fontRatio: 90
    property string rank
    property string name
    property int score: 0
    // Won, lost, won on a tie-break, or no winner yet (MatchOutcome).
    property int outcome: MatchOutcome.Undecided
    // Five volley values (-1: no volley) and their markers.
    property var volleys: [-1, -1, -1, -1, -1]
    property var markers: [false, false, false, false, false]
    // Measured once for the whole list: the volley cells its matches use,
    // the width of its widest name, and of its widest volley, score and
    // rank, at the row's font size. Below 0, or empty, the row's own count.
    property int volleySlots: -1
    property real nameWidest: -1
    property var numberWidest: []

    readonly property bool _won: outcome === MatchOutcome.Won || outcome === MatchOutcome.WonOnTieBreak
    readonly property int _h: height
    readonly property int _space: ScreenGrid.spacing(_h)
    // The name stays as far from the first ring as the rings from each other
    // (the row's reserved room counts it).
    readonly property int _nameGap: _space
    readonly property int _pixelSize: nameText.rowPixelSize
    // Room for the volleys shown, not for five: the names have the rest.
    readonly property int _slots: {
        if (volleySlots >= 0)
            return ScreenGrid.volleySlots(volleySlots)
        var last = 0
        for (var i = 0; i < 5; ++i) {
            if (volleys[i] !== undefined && volleys[i] > -1)
                last = i + 1
        }
        return ScreenGrid.volleySlots(last)
    }
    // (Reading the metrics' size measures again at a new size.)
    readonly property int _nameRoom: metrics.font.pixelSize <= 0 ? 0 : Math.ceil(metrics.advanceWidth(" ")
        + (nameWidest >= 0 ? nameWidest : metrics.advanceWidth(name))) + 1
    readonly property var _numberWidest: numberWidest.length === 3 || metrics.font.pixelSize <= 0
        ? numberWidest
        : [Math.max.apply(null, volleys.map(function(v) {
              return v !== undefined && v > -1 ? metrics.advanceWidth(String(v)) : 0 })),
           metrics.advanceWidth(String(score)), metrics.advanceWidth(rank)]
    // The rank and the score hold the list's longest at full size, the score
    // with room for the mark of a tie-break win before it.
    readonly property int _rankBase: Math.max(ScreenGrid.cell(ScreenGrid.rankBox, _h),
        ScreenGrid.numberRoom(_numberWidest[2] || 0, _pixelSize, 1))
    readonly property int _scoreBase: Math.max(ScreenGrid.cell(ScreenGrid.matchScore, _h),
        ScreenGrid.numberRoom(_numberWidest[1] || 0, _pixelSize, 1)
            + ScreenGrid.tieBreakMarkRoom(_pixelSize))
    // Short of width, the rank, the volleys and the score narrow, as far as
    // the names need, their numbers drawn smaller down to their least size:
    // a spectator reads who before how much, but reads how much too. A name
    // keeps at least its quarter where the row allows.
    readonly property real _scale: ScreenGrid.fitRow(
        width, _h, ScreenGrid.matchFixed(_h, _slots, _rankBase, _scoreBase), [],
        ScreenGrid.matchReserved(_h, _slots), false, _nameRoom,
        Math.max(ScreenGrid.leastSizeScale(ScreenGrid.cell(ScreenGrid.volleyCell, _h), _pixelSize,
                                           _numberWidest[0] || 0),
                 ScreenGrid.leastSizeScale(_rankBase, _pixelSize, _numberWidest[2] || 0),
                 (ScreenGrid.leastSizeRoom(_numberWidest[1] || 0, _pixelSize)
                  + ScreenGrid.tieBreakMarkRoom(_pixelSize)) / _scoreBase)).scale
    readonly property int _volleyWidth: ScreenGrid.cell(ScreenGrid.volleyCell, _h, _scale)
    // The volleys and the score of the row, and of every row of the list, at
    // one size: the one the widest of them needs in its cell.
    readonly property int _gap: ScreenGrid.numberGap(_pixelSize)
    readonly property int _numberSize: ScreenGrid.numbersPixelSize(
        _pixelSize, [_volleyWidth - 2 * _gap - 1,
                     scoreText.width - 2 * _gap - 1 - ScreenGrid.tieBreakMarkRoom(_pixelSize),
                     rankText.width - 2 * _gap - 1], _numberWidest)

    // The volleys and the score follow the list's widest name rather than
    // stand at the far right: the eye goes from a name to its result without
    // crossing an empty screen.
    readonly property int _followSlack: Math.max(0, width - ScreenGrid.edgeRoom(_h) - rankText.width
        - _nameRoom - _nameGap - volleyGroup.width - spotCell.width - scoreText.width)

    // How far from the left edge the row draws: the room its numbers leave
    // after them is the window's black. A row drawn as a picture is only as
    // wide as this, so the software renderer copies no black.
    readonly property real drawnWidth: scoreText.x + scoreText.width

    // Where the row's columns are and what the heading row calls them
    // (HeadingRow): the first text that fits its column is shown. The
    // volleys share one heading over the cells the list's matches use; the
    // seed is "TDS", for "tête de série"; the spots have none.
    readonly property var headingCells: [
        { key: "rankText", x: rankText.x, width: rankText.width, align: Text.AlignHCenter,
          left: _gap, right: _gap, texts: ["TDS"], shown: true },
        { key: "nameBox", x: nameBox.x, width: nameBox.width, align: Text.AlignLeft, lead: true,
          texts: ["Nom"], shown: true },
        { key: "volleyGroup", x: volleyGroup.x, width: volleyGroup.width,
          align: Text.AlignHCenter, texts: ["Volées"], shown: volleySlots !== 0 },
        { key: "scoreText", x: scoreText.x, width: scoreText.width, align: Text.AlignRight,
          left: _gap, right: scoreText.rightPadding, texts: ["Score", "Pts"], shown: true },
    ]

    // The row's own texts, for a row outside a list.
    FontMetrics {
        id: metrics
        font.family: nameText.font.family
        font.pixelSize: matchItem._pixelSize
    }

    RankText {
        id: rankText
        objectName: "rankText"
        width: Math.round(matchItem._rankBase * matchItem._scale)
        height: parent.height
        rowHeight: matchItem._h
        fontRatio: matchItem.fontRatio
        columnPixelSize: matchItem._numberSize
        color: "yellow"
        rank: matchItem.rank
    }

    Rectangle {
        id: nameBox
        objectName: "nameBox"
        anchors.left: rankText.right
        anchors.right: volleyGroup.left
        anchors.rightMargin: matchItem._nameGap
        height: parent.height
        color: matchItem._won ? "white" : "black"

        RowText {
            id: nameText
            objectName: "nameText"
            anchors.fill: parent
            fit: false
            horizontalAlignment: Text.AlignLeft
            fontRatio: matchItem.fontRatio
            color: matchItem._won ? "black" : "white"
            lead: " "
            documentText: matchItem.name
        }
    }

    // Room for the cells the list's matches use; shown cells are packed to
    // the left.
    Item {
        id: volleyGroup
        objectName: "volleyGroup"
        anchors.right: spotCell.left
        width: matchItem._slots * matchItem._volleyWidth + (matchItem._slots - 1) * matchItem._space
        height: parent.height

        Row {
            spacing: matchItem._space
            height: parent.height

            Repeater {
                model: 5

                MatchVolley {
                    objectName: "volley" + (index + 1)
                    width: matchItem._volleyWidth
                    height: matchItem._h
                    readonly property var value: matchItem.volleys[index]
                    visible: value !== undefined && value > -1 && index < matchItem._slots
                    text: value !== undefined ? value : ""
                    // The model marks volleys beyond the marker list with -1,
                    // which counts as marked.
                    marker: !!matchItem.markers[index]
                    fontRatio: matchItem.fontRatio
                    pixelSize: matchItem._numberSize
                }
            }
        }
    }

    Item {
        id: spotCell
        anchors.right: scoreText.left
        width: ScreenGrid.cell(ScreenGrid.spotCell, matchItem._h)
        height: matchItem._h

        // Only a decided match marks its archers.
        Image {
            objectName: "spot"
            anchors.centerIn: parent
            width: ScreenGrid.cell(ScreenGrid.spot, matchItem._h)
            height: width
            visible: matchItem.outcome !== MatchOutcome.Undecided
            fillMode: Image.PreserveAspectFit
            source: matchItem._won ? "qrc:/images/greenspot.png" : "qrc:/images/redspot.png"
        }
    }

    // A tie-break win raises the score by one: a small star at the top left
    // of the score says why.
    Text {
        id: tieBreakMark
        objectName: "tieBreakMark"
        visible: matchItem.outcome === MatchOutcome.WonOnTieBreak
        x: scoreText.x + scoreText.width - scoreText.rightPadding - scoreText.paintedWidth - width
        // In the upper half of the row, as a superscript.
        height: Math.round(matchItem._h / 2)
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        text: "*"
        font.family: scoreText.font.family
        font.pixelSize: Math.max(1, Math.round(scoreText.font.pixelSize / 2))
        color: scoreText.color
    }

    // Off the right edge by a quarter of the row and the gap of a number, at
    // least.
    RowText {
        id: scoreText
        objectName: "scoreText"
        anchors.right: parent.right
        anchors.rightMargin: ScreenGrid.edgeRoom(matchItem._h) + matchItem._followSlack
        width: Math.round(matchItem._scoreBase * matchItem._scale)
        height: parent.height
        rowHeight: matchItem._h
        horizontalAlignment: Text.AlignRight
        rightPadding: ScreenGrid.numberGap(rowPixelSize)
        fontRatio: matchItem.fontRatio
        columnPixelSize: matchItem._numberSize
        color: "white"
        text: matchItem.score
    }
}
