import QtQuick 2.7

// The category passing under the header.
Rectangle {
    id: subtitle

    property alias text: label.text
    property int fontRatio: 80

    color: "white"

    Text {
        id: label
        anchors.left: parent.left
        anchors.top: parent.top
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        font.pixelSize: Math.max(1, Math.round(subtitle.height * subtitle.fontRatio / 100))
        color: "black"
        textFormat: Text.PlainText
    }
}
