import QtQuick 2.4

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
        font.pixelSize: 20
        color: "white"
    }

    MouseArea {
        anchors.fill: parent
        onPressed: tabRoot.tabClicked()
    }
}
