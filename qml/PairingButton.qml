import QtQuick 2.7

// A button of the pairing band. It takes no keyboard focus: a click leaves
// the keys where they were, with the panel or the results.
Rectangle {
    id: button

    property alias text: label.text
    property int fontSize: 20

    signal clicked()

    width: label.implicitWidth + fontSize
    height: label.implicitHeight + fontSize / 2
    radius: fontSize / 4
    border.width: 2
    border.color: "black"
    opacity: mouse.pressed ? 0.7 : 1

    Text {
        id: label
        anchors.centerIn: parent
        textFormat: Text.PlainText
        font.pixelSize: button.fontSize
        color: "white"
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
