import QtQuick 2.4
import QtQuick.Window 2.2
import "ScreenGrid.js" as ScreenGrid

// A check box that only reports clicks: its owner binds `checked` to the
// stored setting and flips that setting, so the tick always shows what is
// stored.
Rectangle {
    id: checkboxRoot

    property alias text: label.text
    property bool checked: false

    signal checkboxClicked()

    implicitWidth: label.width + 50
    implicitHeight: label.height + 20
    radius: 5
    color: activeFocus ? "steelblue" : "darkslategray"

    Rectangle {
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        color: "transparent"
        border.width: 2
        border.color: "white"
    }

    Image {
        objectName: "tick"
        x: 10
        y: 5
        height: parent.height * 0.6
        fillMode: Image.PreserveAspectFit
        source: "qrc:/images/tick.png"
        visible: checkboxRoot.checked
    }

    Text {
        id: label
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.top: parent.top
        anchors.topMargin: 10
        text: "Default"
        textFormat: Text.PlainText
        font.pixelSize: ScreenGrid.panel(ScreenGrid.fontSize, Screen.height)
        color: "white"
    }

    // Only the main Return key and Space: the keypad's Enter travels on.
    Keys.onPressed: {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Space) {
            checkboxClicked()
            event.accepted = true
        }
    }

    MouseArea {
        anchors.fill: parent
        onPressed: {
            checkboxRoot.checkboxClicked()
            checkboxRoot.forceActiveFocus()
        }
    }
}
