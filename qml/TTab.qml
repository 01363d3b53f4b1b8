import QtQuick 2.4
import QtQuick.Window 2.2
import "ScreenGrid.js" as ScreenGrid

// One entry of the panel's tab list. The page changes on the press, so that
// the operator sees it move while the button is still down.
Item {
    id: tabRoot

    property alias text: label.text

    signal tabClicked()

    height: label.height + 20

    Text {
        id: label
        anchors.centerIn: parent
        text: "Default"
        textFormat: Text.PlainText
        font.pixelSize: ScreenGrid.panel(ScreenGrid.fontSize, Screen.height)
        color: "white"
    }

    MouseArea {
        anchors.fill: parent
        onPressed: tabRoot.tabClicked()
    }
}
