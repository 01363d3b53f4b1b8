import QtQuick 2.7
import QtQuick.Window 2.2
import "ScreenGrid.js" as ScreenGrid

// The connection message for the operator, just below the middle.
Rectangle {
    id: messageBox

    property alias text: messageText.text

    anchors.horizontalCenter: parent.horizontalCenter
    anchors.top: parent.verticalCenter
    width: messageText.width + 20
    height: messageText.height + 20
    color: "white"
    visible: text !== ""

    Text {
        id: messageText
        anchors.centerIn: parent
        width: 300
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: ScreenGrid.panel(ScreenGrid.fontSize, Screen.height)
        color: "black"
        textFormat: Text.PlainText
    }
}
