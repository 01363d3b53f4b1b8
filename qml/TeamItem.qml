import QtQuick 2.7

// One team of a team ranking.
Item {
    id: teamItem

    property int fontRatio: 90
    property string rank
    property string name
    property int score: -1

    readonly property int _h: height
    readonly property int _pixelSize: Math.max(1, Math.round(_h * fontRatio / 100))

    Rectangle {
        id: rankBox
        width: Math.round(1.4 * teamItem._h)
        height: parent.height
        color: "white"

        Text {
            anchors.fill: parent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: teamItem._pixelSize
            color: "black"
            textFormat: Text.PlainText
            text: teamItem.rank
        }
    }

    Text {
        objectName: "nameText"
        anchors.left: rankBox.right
        anchors.right: scoreText.left
        height: parent.height
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        font.pixelSize: teamItem._pixelSize
        color: "white"
        textFormat: Text.PlainText
        text: " " + teamItem.name
    }

    // Keeps its place when there is no score.
    Text {
        id: scoreText
        objectName: "scoreText"
        anchors.right: parent.right
        width: Math.round(2.3 * teamItem._h)
        height: parent.height
        visible: teamItem.score > -1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: teamItem._pixelSize
        color: "white"
        textFormat: Text.PlainText
        text: teamItem.score
    }
}
