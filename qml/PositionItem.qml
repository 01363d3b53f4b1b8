import QtQuick 2.7

// One archer of a target assignment list.
Item {
    id: positionItem

    property int fontRatio: 90
    property bool visibleClub: true
    property string name
    property string club
    property string categ
    property string position
    property bool trispot: false

    readonly property int _h: height
    readonly property int _pixelSize: Math.max(1, Math.round(_h * fontRatio / 100))
    readonly property int _categX: Math.round(width * 2 / 3)

    Text {
        objectName: "nameText"
        anchors.left: parent.left
        anchors.leftMargin: Math.round(1.4 * positionItem._h)
        anchors.right: clubCell.left
        height: parent.height
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        font.pixelSize: positionItem._pixelSize
        color: "white"
        textFormat: Text.PlainText
        text: positionItem.name
    }

    Item {
        id: clubCell
        objectName: "clubCell"
        x: positionItem._categX - width
        width: positionItem.visibleClub ? Math.round(0.38 * positionItem._categX) : 0
        height: parent.height
        visible: positionItem.visibleClub

        Text {
            anchors.fill: parent
            anchors.leftMargin: Math.round(positionItem._h / 2)
            anchors.rightMargin: Math.round(positionItem._h / 2)
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            font.pixelSize: positionItem._pixelSize
            color: "white"
            textFormat: Text.PlainText
            text: " " + positionItem.club
        }
    }

    // Not elided: a long category runs on under the position box, which is
    // drawn over it.
    Text {
        objectName: "categText"
        x: positionItem._categX
        height: parent.height
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: positionItem._pixelSize
        color: "white"
        textFormat: Text.PlainText
        text: positionItem.categ
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: Math.round(1.4 * positionItem._h)
        spacing: 5

        Rectangle {
            width: Math.round(1.8 * positionItem._h)
            height: Math.round(0.9 * positionItem._h)
            radius: Math.round(0.3 * positionItem._h)
            color: "cyan"

            Text {
                anchors.fill: parent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                // Sized from the box, not from the row.
                font.pixelSize: Math.max(1, Math.round(0.9 * positionItem._h * positionItem.fontRatio / 100))
                color: "black"
                textFormat: Text.PlainText
                text: positionItem.position
            }
        }

        Image {
            objectName: "targetFace"
            width: Math.round(0.9 * positionItem._h)
            height: width
            fillMode: Image.PreserveAspectFit
            source: positionItem.trispot ? "qrc:/images/trispot.png" : "qrc:/images/singlespot.png"
        }
    }
}
