import QtQuick 2.7
import "ScreenGrid.js" as ScreenGrid

// One team of a team ranking.
Item {
    id: teamItem

    property int fontRatio: 90
    property string rank
    property string name
    property int score: -1
    // The width of the widest score of the list at the row's font size,
    // measured once for the whole list; below 0, the row's own counts.
    property real scoreWidest: -1

    readonly property int _h: height
    // Short of width, the rank box and the score narrow: the name keeps its
    // quarter.
    readonly property real _scale: ScreenGrid.fitRow(width, _h, ScreenGrid.teamFixed(_h), []).scale
    // Every score of the list at one size, the one the widest needs.
    readonly property int _scoreSize: ScreenGrid.numbersPixelSize(
        scoreText.rowPixelSize, [scoreText.width - 2 * ScreenGrid.numberGap(scoreText.rowPixelSize) - 1],
        [scoreWidest >= 0 ? scoreWidest : metrics.font.pixelSize <= 0 ? 0 : metrics.advanceWidth(scoreText.text)])

    // The row's own score, for a row outside a list.
    FontMetrics {
        id: metrics
        font.family: scoreText.font.family
        font.pixelSize: scoreText.rowPixelSize
    }

    Rectangle {
        id: rankBox
        width: ScreenGrid.cell(ScreenGrid.rankBox, teamItem._h, teamItem._scale)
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

    // Keeps its place when there is no score.
    RowText {
        id: scoreText
        objectName: "scoreText"
        anchors.right: parent.right
        width: ScreenGrid.cell(ScreenGrid.numberCell, teamItem._h, teamItem._scale)
        height: parent.height
        rowHeight: teamItem._h
        visible: teamItem.score > -1
        fontRatio: teamItem.fontRatio
        columnPixelSize: teamItem._scoreSize
        color: "white"
        text: teamItem.score
    }
}
