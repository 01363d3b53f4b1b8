import QtQuick 2.7
import "ScreenGrid.js" as ScreenGrid

// One archer of an individual ranking.
Item {
    id: rankItem

    property int fontRatio: 90
    property bool visiblePosition: true
    property bool visibleTrend: true
    property bool visibleShift: true
    property bool visibleClub: true

    property string rank
    property string name
    property string club
    property string position
    property int volley: -1
    property int score: 0
    property int overallScore: -1
    property int trend: 0
    property int shift: 0
    property bool currentRound: true
    // Measured once for the whole list at the row's font size: the width of
    // its widest name, of its widest rank, and of its widest volley, score
    // and overall score. Below 0, or empty, the row's own count.
    property real nameWidest: -1
    property real rankWidest: -1
    property real clubWidest: -1
    property var numberWidest: []

    readonly property int _h: height
    readonly property int _space: ScreenGrid.spacing(_h)
    readonly property int _pixelSize: nameText.rowPixelSize
    // The room a whole name takes, its leading space included: the names of
    // the list come first, the club has what they leave.
    // (Reading the metrics' size measures again at a new size.)
    readonly property int _nameRoom: metrics.font.pixelSize <= 0 ? 0 : Math.ceil(metrics.advanceWidth(" ")
        + (nameWidest >= 0 ? nameWidest : metrics.advanceWidth(name))) + 1
    readonly property int _clubLeast: ScreenGrid.clubHeights * _h
    readonly property int _clubGap: ScreenGrid.clubGap * _h
    // The room the list's widest club takes, never less than the narrowest
    // club column.
    readonly property int _clubRoom: metrics.font.pixelSize <= 0 ? 0 : Math.max(_clubLeast,
        Math.ceil(metrics.advanceWidth(" ") + (clubWidest >= 0 ? clubWidest : metrics.advanceWidth(club))) + 1)
    // The numbers and the options follow the list's widest name and club
    // rather than stand at the far right: the eye goes from a name to its
    // numbers without crossing an empty screen. The room left over stays
    // after them.
    readonly property int _followSlack: Math.max(0, width - ScreenGrid.edgeRoom(_h) - rankBox.width
        - _nameRoom - (_clubShown ? _clubGap + _clubRoom : 0)
        - 3 * ScreenGrid.cell(ScreenGrid.numberCell, _h, _scale) - options.width)
    readonly property real _rankWide: rankWidest >= 0 ? rankWidest
                                      : metrics.font.pixelSize <= 0 ? 0 : metrics.advanceWidth(rank)
    // The rank box holds the list's longest rank at full size, narrowed with
    // the number cells.
    readonly property int _rankBase: Math.max(ScreenGrid.cell(ScreenGrid.rankBox, _h),
                                              ScreenGrid.numberRoom(_rankWide, _pixelSize, 1))
    readonly property real _numbersWide: Math.max.apply(null, _numberWidest.concat([0]))
    // Short of width, the smileys go, then the progression, then the club,
    // before the numbers are drawn smaller; then the fixed cells narrow, down
    // to where the numbers keep their least size, before the names have less
    // room than they need: the name keeps its quarter where the row allows.
    readonly property var _fit: ScreenGrid.fitRow(
        width, _h,
        _rankBase + 3 * ScreenGrid.cell(ScreenGrid.numberCell, _h),
        [visibleTrend ? { width: _h + _space } : null,
         visibleShift ? { width: ScreenGrid.cell(ScreenGrid.progressCell, _h) + _space } : null,
         visibleClub ? { width: _clubLeast + _clubGap } : null],
        ScreenGrid.rankReserved(_h, visiblePosition), false, _nameRoom,
        Math.max(ScreenGrid.leastSizeScale(ScreenGrid.cell(ScreenGrid.numberCell, _h), _pixelSize,
                                           _numbersWide),
                 ScreenGrid.leastSizeScale(_rankBase, _pixelSize, _rankWide)),
        Math.max(ScreenGrid.fullSizeScale(ScreenGrid.cell(ScreenGrid.numberCell, _h), _pixelSize,
                                          _numbersWide),
                 ScreenGrid.fullSizeScale(_rankBase, _pixelSize, _rankWide)))
    readonly property real _scale: _fit.scale
    readonly property var _numberWidest: numberWidest.length === 3 || metrics.font.pixelSize <= 0
        ? numberWidest
        : [metrics.advanceWidth(volleyText.text), metrics.advanceWidth(scoreText.text),
           overallScore > -1 ? metrics.advanceWidth(overallScoreText.text) : 0]
    // The numbers of the row, and of every row of the list, at one size: the
    // one the widest of them needs in its cell.
    readonly property int _numberCellRoom: ScreenGrid.cell(ScreenGrid.numberCell, _h, _scale)
                                           - 2 * ScreenGrid.numberGap(_pixelSize) - 1
    readonly property int _numberSize: ScreenGrid.numbersPixelSize(
        _pixelSize, [_numberCellRoom, _numberCellRoom, _numberCellRoom], _numberWidest)
    readonly property bool _trendShown: visibleTrend && ScreenGrid.shown(_fit, 0)
    readonly property bool _shiftShown: visibleShift && ScreenGrid.shown(_fit, 1)
    readonly property bool _clubShown: visibleClub && ScreenGrid.shown(_fit, 2)
    readonly property color _textColor: currentRound ? "white" : "yellow"
    // A rank of "--" marks an archer without a rank.
    readonly property bool _unranked: rank === "--"

    // How far from the left edge the row draws: the room its numbers leave
    // after them is the window's black. A row drawn as a picture is only as
    // wide as this, so the software renderer copies no black.
    readonly property real drawnWidth: options.x + options.width

    // Where the row's columns are and what the heading row calls them
    // (HeadingRow): the first text that fits its column is shown. The faces
    // have none: no word fits over them.
    readonly property var headingCells: {
        var gap = ScreenGrid.numberGap(_pixelSize)
        var number = function(key, item, texts, shown) {
            return { key: key, x: item.x, width: item.width, align: Text.AlignHCenter,
                     left: gap, right: gap, texts: texts, shown: shown }
        }
        return [
            number("rankText", rankBox, ["Rang", "Rg"], true),
            { key: "nameText", x: nameText.x, width: nameText.width, align: Text.AlignLeft,
              lead: true, texts: ["Nom"], shown: true },
            { key: "clubText", x: clubText.x, width: clubText.width, align: Text.AlignLeft,
              lead: true, texts: ["Club"], shown: _clubShown },
            number("volleyText", volleyText, ["Volée", "Vol."], true),
            number("scoreText", scoreText, ["Score", "Pts"], true),
            // A list without overall scores leaves their column empty.
            number("overallScoreText", overallScoreText, ["Total", "Tot."],
                   numberWidest.length === 3 ? numberWidest[2] > 0 : overallScore > -1),
            { key: "progressCell", x: options.x + progressCell.x, width: progressCell.width,
              align: Text.AlignLeft, texts: ["Prog."], shown: _shiftShown },
            { key: "positionBox", x: options.x + positionBox.x, width: positionBox.width,
              align: Text.AlignHCenter, left: 1, right: 1, texts: ["Cible", "Pos."],
              shown: visiblePosition },
        ]
    }

    // The row's own texts, for a row outside a list.
    FontMetrics {
        id: metrics
        font.family: nameText.font.family
        font.pixelSize: rankItem._pixelSize
    }

    function trendPicture(value) {
        switch (value) {
        case -2: return "qrc:/images/smiley-2.png"
        case -1: return "qrc:/images/smiley-1.png"
        case 1: return "qrc:/images/smiley1.png"
        case 2: return "qrc:/images/smiley2.png"
        default: return ""
        }
    }

    Rectangle {
        id: rankBox
        objectName: "rankBox"
        anchors.left: parent.left
        width: Math.round(rankItem._rankBase * rankItem._scale)
        height: parent.height
        color: rankItem._unranked ? "black" : "white"

        RankText {
            objectName: "rankText"
            anchors.fill: parent
            rowHeight: rankItem._h
            fontRatio: rankItem.fontRatio
            color: rankItem._unranked ? "white" : "black"
            rank: rankItem.rank
        }
    }

    RowText {
        id: nameText
        objectName: "nameText"
        anchors.left: rankBox.right
        anchors.right: clubText.left
        anchors.rightMargin: rankItem._clubShown ? rankItem._clubGap : 0
        height: parent.height
        fit: false
        horizontalAlignment: Text.AlignLeft
        fontRatio: rankItem.fontRatio
        color: rankItem._textColor
        lead: " "
        documentText: rankItem.name
    }

    // From a gap after the end of the widest name to the numbers.
    RowText {
        id: clubText
        objectName: "clubText"
        anchors.right: volleyText.left
        readonly property int _room: volleyText.x - rankBox.width - rankItem._clubGap
        width: rankItem._clubShown
               ? Math.max(0, _room - Math.min(rankItem._nameRoom, _room - rankItem._clubLeast))
               : 0
        height: parent.height
        visible: rankItem._clubShown
        fit: false
        horizontalAlignment: Text.AlignLeft
        fontRatio: rankItem.fontRatio
        color: rankItem._textColor
        lead: " "
        documentText: rankItem.club
    }

    RowText {
        id: volleyText
        objectName: "volleyText"
        anchors.right: scoreText.left
        width: ScreenGrid.cell(ScreenGrid.numberCell, rankItem._h, rankItem._scale)
        height: parent.height
        rowHeight: rankItem._h
        fontRatio: rankItem.fontRatio
        columnPixelSize: rankItem._numberSize
        color: rankItem._textColor
        text: rankItem.volley < 0 ? "(?)" : "(" + rankItem.volley + ")"
    }

    RowText {
        id: scoreText
        objectName: "scoreText"
        anchors.right: overallScoreText.left
        width: ScreenGrid.cell(ScreenGrid.numberCell, rankItem._h, rankItem._scale)
        height: parent.height
        rowHeight: rankItem._h
        fontRatio: rankItem.fontRatio
        columnPixelSize: rankItem._numberSize
        color: rankItem._textColor
        // Shown as a missing volley is.
        text: rankItem.score < 0 ? "(?)" : rankItem.score
    }

    // Keeps its place when there is no overall score, leaving a gap.
    RowText {
        id: overallScoreText
        objectName: "overallScoreText"
        anchors.right: options.left
        width: ScreenGrid.cell(ScreenGrid.numberCell, rankItem._h, rankItem._scale)
        height: parent.height
        rowHeight: rankItem._h
        visible: rankItem.overallScore > -1
        fontRatio: rankItem.fontRatio
        columnPixelSize: rankItem._numberSize
        color: rankItem._textColor
        text: rankItem.overallScore
    }

    // Hidden cells take no room, so the columns on its left move right.
    Row {
        id: options
        objectName: "options"
        anchors.right: parent.right
        anchors.rightMargin: ScreenGrid.edgeRoom(rankItem._h) + rankItem._followSlack
        height: parent.height
        spacing: rankItem._space

        Item {
            id: progressCell
            objectName: "progressCell"
            width: ScreenGrid.cell(ScreenGrid.progressCell, rankItem._h)
            height: rankItem._h
            visible: rankItem._shiftShown

            Item {
                id: arrowCell
                width: rankItem._h
                height: rankItem._h
                visible: rankItem.shift !== 0

                Image {
                    objectName: "arrow"
                    anchors.centerIn: parent
                    width: ScreenGrid.cell(ScreenGrid.icon, rankItem._h)
                    height: width
                    fillMode: Image.PreserveAspectFit
                    source: rankItem.shift > 0 ? "qrc:/images/arrowup.png" : "qrc:/images/arrowdown.png"
                }
            }

            RowText {
                objectName: "shiftText"
                anchors.left: arrowCell.right
                anchors.right: parent.right
                height: parent.height
                visible: rankItem.shift !== 0
                horizontalAlignment: Text.AlignLeft
                fontRatio: rankItem.fontRatio
                color: rankItem._textColor
                text: rankItem.shift
            }
        }

        Item {
            id: trendCell
            objectName: "trendCell"
            width: rankItem._h
            height: rankItem._h
            visible: rankItem._trendShown

            Image {
                objectName: "face"
                anchors.centerIn: parent
                width: ScreenGrid.cell(ScreenGrid.icon, rankItem._h)
                height: width
                fillMode: Image.PreserveAspectFit
                source: rankItem.trendPicture(rankItem.trend)
            }
        }

        Rectangle {
            id: positionBox
            objectName: "positionBox"
            width: ScreenGrid.cell(ScreenGrid.positionBoxWidth, rankItem._h)
            height: ScreenGrid.cell(ScreenGrid.positionBoxHeight, rankItem._h)
            visible: rankItem.visiblePosition
            color: "cyan"

            // Sized from the row, not from the box. The box's colour sets it
            // off its neighbours: a pixel from each edge is enough, and lets
            // "100D" stay whole in the smallest rows.
            RowText {
                objectName: "positionText"
                inkReference: ""
                anchors.fill: parent
                leftPadding: 1
                rightPadding: 1
                rowHeight: rankItem._h
                fontRatio: rankItem.fontRatio
                color: "black"
                text: rankItem.position
            }
        }
    }
}
