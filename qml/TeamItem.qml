import QtQuick 2.7
import "ScreenGrid.js" as ScreenGrid

// One team of a team ranking.
Item {
    id: teamItem

    property int fontRatio: 90
    property string rank
    property string name
    property int score: -1
    // The width of the widest score and of the widest rank of the list at
    // the row's font size, measured once for the whole list; below 0, the
    // row's own counts.
    property real scoreWidest: -1
    property real rankWidest: -1
    // The width of the widest team name of the list; below 0, the row's own.
    property real nameWidest: -1

    readonly property int _h: height
    readonly property int _pixelSize: scoreText.rowPixelSize
    readonly property real _rankWide: rankWidest >= 0 ? rankWidest
        : metrics.font.pixelSize <= 0 ? 0 : metrics.advanceWidth(rank)
    readonly property real _scoreWide: scoreWidest >= 0 ? scoreWidest
        : metrics.font.pixelSize <= 0 ? 0 : metrics.advanceWidth(scoreText.text)
    // The rank box and the score hold the list's longest at full size.
    readonly property int _rankBase: Math.max(ScreenGrid.cell(ScreenGrid.rankBox, _h),
                                              ScreenGrid.numberRoom(_rankWide, _pixelSize, 1))
    readonly property int _scoreBase: Math.max(ScreenGrid.cell(ScreenGrid.numberCell, _h),
                                               ScreenGrid.numberRoom(_scoreWide, _pixelSize, 1))
    // Short of width, the rank box and the score narrow, down to where their
    // numbers keep their least size: the name keeps its quarter.
    readonly property real _scale: ScreenGrid.fitRow(
        width, _h, _rankBase + _scoreBase, [], ScreenGrid.teamReserved(_h), false,
        ScreenGrid.wholeName(width, _h),
        Math.max(ScreenGrid.leastSizeScale(_rankBase, _pixelSize, _rankWide),
                 ScreenGrid.leastSizeScale(_scoreBase, _pixelSize, _scoreWide))).scale
    readonly property int _nameRoom: metrics.font.pixelSize <= 0 ? 0 : Math.ceil(metrics.advanceWidth(" ")
        + (nameWidest >= 0 ? nameWidest : metrics.advanceWidth(name))) + 1
    // The score follows the list's widest name rather than stand at the far
    // right: the eye goes from a name to its score without crossing an empty
    // screen.
    readonly property int _followSlack: Math.max(0, width - ScreenGrid.edgeRoom(_h) - rankBox.width
                                                    - _nameRoom - scoreText.width)
    // Every score of the list at one size, the one the widest needs.
    readonly property int _scoreSize: ScreenGrid.numbersPixelSize(
        _pixelSize, [scoreText.width - 2 * ScreenGrid.numberGap(_pixelSize) - 1], [_scoreWide])

    // How far from the left edge the row draws: the room its score leaves
    // after it is the window's black. A row drawn as a picture is only as
    // wide as this, so the software renderer copies no black.
    readonly property real drawnWidth: scoreText.x + scoreText.width

    // Where the row's columns are and what the heading row calls them
    // (HeadingRow): the first text that fits its column is shown.
    readonly property var headingCells: {
        var gap = ScreenGrid.numberGap(_pixelSize)
        return [
            { key: "rankText", x: rankBox.x, width: rankBox.width, align: Text.AlignHCenter,
              left: gap, right: gap, texts: ["Rang", "Rg"], shown: true },
            { key: "nameText", x: nameText.x, width: nameText.width, align: Text.AlignLeft,
              lead: true, texts: ["Équipe"], shown: true },
            { key: "scoreText", x: scoreText.x, width: scoreText.width, align: Text.AlignHCenter,
              left: gap, right: gap, texts: ["Score", "Pts"], shown: true },
        ]
    }

    // The row's own score, for a row outside a list.
    FontMetrics {
        id: metrics
        font.family: scoreText.font.family
        font.pixelSize: teamItem._pixelSize
    }

    Rectangle {
        id: rankBox
        width: Math.round(teamItem._rankBase * teamItem._scale)
        height: parent.height
        color: "white"

        RankText {
            objectName: "rankText"
            anchors.fill: parent
            rowHeight: teamItem._h
            fontRatio: teamItem.fontRatio
            color: "black"
            rank: teamItem.rank
        }
    }

    RowText {
        id: nameText
        objectName: "nameText"
        anchors.left: rankBox.right
        anchors.right: scoreText.left
        height: parent.height
        fit: false
        horizontalAlignment: Text.AlignLeft
        fontRatio: teamItem.fontRatio
        color: "white"
        lead: " "
        documentText: teamItem.name
    }

    // Keeps its place when there is no score, off the right edge.
    RowText {
        id: scoreText
        objectName: "scoreText"
        anchors.right: parent.right
        anchors.rightMargin: ScreenGrid.edgeRoom(teamItem._h) + teamItem._followSlack
        width: Math.round(teamItem._scoreBase * teamItem._scale)
        height: parent.height
        rowHeight: teamItem._h
        visible: teamItem.score > -1
        fontRatio: teamItem.fontRatio
        columnPixelSize: teamItem._scoreSize
        color: "white"
        text: teamItem.score
    }
}
