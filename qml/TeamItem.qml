import QtQuick 2.7

// One team of a team ranking.
Item {
    id: teamItem

    property int fontRatio: 90
    property string rank
    property string name
    property int score: -1

    readonly property int _h: height

    Rectangle {
        id: rankBox
        width: Math.round(1.4 * teamItem._h)
        height: parent.height
        color: "white"

        RowText {
            objectName: "rankText"
            anchors.fill: parent
            fontRatio: teamItem.fontRatio
            color: "black"
            text: teamItem.rank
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
        width: Math.round(2.3 * teamItem._h)
        height: parent.height
        visible: teamItem.score > -1
        fontRatio: teamItem.fontRatio
        color: "white"
        text: teamItem.score
    }
}
