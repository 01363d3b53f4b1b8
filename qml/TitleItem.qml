import QtQuick 2.7

// A category heading or a title line.
Rectangle {
    id: titleItem

    property int fontRatio: 90
    property string name

    color: "white"

    Text {
        objectName: "titleText"
        // In line with the names of the ranking rows.
        x: Math.round(1.4 * titleItem.height)
        width: parent.width - x
        height: parent.height
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Math.max(1, Math.round(titleItem.height * titleItem.fontRatio / 100))
        color: "black"
        textFormat: Text.PlainText
        text: titleItem.name
    }
}
