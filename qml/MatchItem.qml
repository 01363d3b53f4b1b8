import QtQuick 2.7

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

    RowText {
        id: rankText
        objectName: "rankText"
        width: Math.round(1.4 * matchItem._h)
        height: parent.height
        fontRatio: matchItem.fontRatio
        color: "yellow"
        text: matchItem.rank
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
        width: 10 * matchItem._h + 20
        height: parent.height

        Row {
            spacing: 5
            height: parent.height

            Repeater {
                model: 5

                MatchVolley {
                    objectName: "volley" + (index + 1)
                    width: 2 * matchItem._h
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
        width: matchItem._h
        height: matchItem._h

        Image {
            objectName: "spot"
            anchors.centerIn: parent
            width: Math.round(0.8 * matchItem._h)
            height: width
            fillMode: Image.PreserveAspectFit
            source: matchItem.winner ? "qrc:/images/greenspot.png" : "qrc:/images/redspot.png"
        }
    }

    RowText {
        id: scoreText
        objectName: "scoreText"
        anchors.right: parent.right
        width: Math.round(1.5 * matchItem._h)
        height: parent.height
        horizontalAlignment: Text.AlignRight
        fontRatio: matchItem.fontRatio
        color: "white"
        text: matchItem.score
    }
}
