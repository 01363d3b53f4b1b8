import QtQuick 2.7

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

    readonly property int _h: height
    readonly property color _textColor: currentRound ? "white" : "yellow"
    // A rank of "--" marks an archer without a rank.
    readonly property bool _unranked: rank === "--"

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
        width: Math.round(1.4 * rankItem._h)
        height: parent.height
        color: rankItem._unranked ? "black" : "white"

        RowText {
            objectName: "rankText"
            anchors.fill: parent
            fontRatio: rankItem.fontRatio
            color: rankItem._unranked ? "white" : "black"
            text: rankItem.rank
        }
    }

    RowText {
        id: nameText
        objectName: "nameText"
        anchors.left: rankBox.right
        anchors.right: clubText.left
        height: parent.height
        fit: false
        horizontalAlignment: Text.AlignLeft
        fontRatio: rankItem.fontRatio
        color: rankItem._textColor
        lead: " "
        documentText: rankItem.name
    }

    RowText {
        id: clubText
        objectName: "clubText"
        anchors.right: volleyText.left
        width: rankItem.visibleClub ? Math.round(0.38 * (volleyText.x - rankBox.width)) : 0
        height: parent.height
        visible: rankItem.visibleClub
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
        width: Math.round(2.3 * rankItem._h)
        height: parent.height
        fontRatio: rankItem.fontRatio
        color: rankItem._textColor
        text: rankItem.volley < 0 ? "(?)" : "(" + rankItem.volley + ")"
    }

    RowText {
        id: scoreText
        objectName: "scoreText"
        anchors.right: overallScoreText.left
        width: Math.round(2.3 * rankItem._h)
        height: parent.height
        fontRatio: rankItem.fontRatio
        color: rankItem._textColor
        text: rankItem.score
    }

    // Keeps its place when there is no overall score, leaving a gap.
    RowText {
        id: overallScoreText
        objectName: "overallScoreText"
        anchors.right: options.left
        width: Math.round(2.3 * rankItem._h)
        height: parent.height
        visible: rankItem.overallScore > -1
        fontRatio: rankItem.fontRatio
        color: rankItem._textColor
        text: rankItem.overallScore
    }

    // Hidden cells take no room, so the columns on its left move right.
    Row {
        id: options
        objectName: "options"
        anchors.right: parent.right
        height: parent.height
        spacing: 5

        Item {
            id: progressCell
            objectName: "progressCell"
            width: Math.round(2.8 * rankItem._h)
            height: rankItem._h
            visible: rankItem.visibleShift

            Item {
                id: arrowCell
                width: rankItem._h
                height: rankItem._h
                visible: rankItem.shift !== 0

                Image {
                    objectName: "arrow"
                    anchors.centerIn: parent
                    width: Math.round(0.9 * rankItem._h)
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
            visible: rankItem.visibleTrend

            Image {
                objectName: "face"
                anchors.centerIn: parent
                width: Math.round(0.9 * rankItem._h)
                height: width
                fillMode: Image.PreserveAspectFit
                source: rankItem.trendPicture(rankItem.trend)
            }
        }

        Rectangle {
            id: positionBox
            objectName: "positionBox"
            width: Math.round(1.8 * rankItem._h)
            height: Math.round(0.9 * rankItem._h)
            visible: rankItem.visiblePosition
            color: "cyan"

            // Sized from the row, not from the box.
            RowText {
                objectName: "positionText"
                anchors.fill: parent
                rowHeight: rankItem._h
                fontRatio: rankItem.fontRatio
                color: "black"
                text: rankItem.position
            }
        }
    }
}
