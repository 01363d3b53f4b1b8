import QtQuick 2.7
import "ScreenGrid.js" as ScreenGrid

// One archer of a head-to-head match.
Item {
    id: matchItem

    property int fontRatio: 90
    property string rank
    property string name
    property int score: 0
    property bool winner: false
    // Five volley values (-1: no volley) and their markers.
    property var volleys: [-1, -1, -1, -1, -1]
    property var markers: [false, false, false, false, false]

    readonly property int _h: height
    readonly property int _space: ScreenGrid.spacing(_h)
    // Short of width, the rank, the volleys and the score narrow: the name
    // keeps its quarter.
    readonly property real _scale: ScreenGrid.fitRow(width, _h, ScreenGrid.matchFixed(_h), [],
                                                     ScreenGrid.matchReserved(_h)).scale
    readonly property int _volleyWidth: ScreenGrid.cell(ScreenGrid.volleyCell, _h, _scale)

    RankText {
        id: rankText
        objectName: "rankText"
        width: ScreenGrid.cell(ScreenGrid.rankBox, matchItem._h, matchItem._scale)
        height: parent.height
        rowHeight: matchItem._h
        fontRatio: matchItem.fontRatio
        color: "yellow"
        rank: matchItem.rank
    }

    Rectangle {
        id: nameBox
        objectName: "nameBox"
        anchors.left: rankText.right
        anchors.right: volleyGroup.left
        height: parent.height
        color: matchItem.winner ? "white" : "black"

        RowText {
            objectName: "nameText"
            anchors.fill: parent
            fit: false
            horizontalAlignment: Text.AlignLeft
            fontRatio: matchItem.fontRatio
            color: matchItem.winner ? "black" : "white"
            lead: " "
            documentText: matchItem.name
        }
    }

    // Fixed room for five cells; shown cells are packed to the left.
    Item {
        id: volleyGroup
        objectName: "volleyGroup"
        anchors.right: spotCell.left
        width: 5 * matchItem._volleyWidth + 4 * matchItem._space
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
                    visible: value !== undefined && value > -1
                    text: value !== undefined ? value : ""
                    // The model marks volleys beyond the marker list with -1,
                    // which counts as marked.
                    marker: !!matchItem.markers[index]
                    fontRatio: matchItem.fontRatio
                }
            }
        }
    }

    Item {
        id: spotCell
        anchors.right: scoreText.left
        width: ScreenGrid.cell(ScreenGrid.spotCell, matchItem._h)
        height: matchItem._h

        Image {
            objectName: "spot"
            anchors.centerIn: parent
            width: ScreenGrid.cell(ScreenGrid.spot, matchItem._h)
            height: width
            fillMode: Image.PreserveAspectFit
            source: matchItem.winner ? "qrc:/images/greenspot.png" : "qrc:/images/redspot.png"
        }
    }

    // Off the right edge by the gap of a number, like every other score.
    RowText {
        id: scoreText
        objectName: "scoreText"
        anchors.right: parent.right
        width: ScreenGrid.cell(ScreenGrid.matchScore, matchItem._h, matchItem._scale)
        height: parent.height
        rowHeight: matchItem._h
        horizontalAlignment: Text.AlignRight
        rightPadding: ScreenGrid.numberGap(rowPixelSize)
        fontRatio: matchItem.fontRatio
        color: "white"
        text: matchItem.score
    }
}
