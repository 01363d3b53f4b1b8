import QtQuick 2.4
import QtQuick.Window 2.2
import "ScreenGrid.js" as ScreenGrid

// A push button that acts on the press (Return or mouse), not on the release,
// so that a held Return repeats the action with the keyboard's auto-repeat.
Rectangle {
    id: buttonRoot

    property alias text: label.text
    property alias horizontalAlignment: label.horizontalAlignment
    property url sourceNormal
    property url sourcePressed
    property bool down: false

    signal buttonClicked()

    function pressStep() {
        down = true
        buttonClicked()
    }

    function releaseStep() {
        down = false
    }

    implicitWidth: label.implicitWidth + 30
    implicitHeight: label.implicitHeight + 20
    radius: 5
    border.width: 2
    border.color: "white"
    color: down ? "white" : (activeFocus ? "steelblue" : "darkslategray")

    // A press that hands the focus elsewhere (the file dialog) never sees its
    // release here; the button must not stay drawn as pressed.
    onActiveFocusChanged: if (!activeFocus) releaseStep()

    Image {
        anchors.centerIn: parent
        height: parent.height / 2
        fillMode: Image.PreserveAspectFit
        source: buttonRoot.down ? buttonRoot.sourcePressed : buttonRoot.sourceNormal
    }

    Text {
        id: label
        anchors.fill: parent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        font.pixelSize: ScreenGrid.panel(ScreenGrid.fontSize, Screen.height)
        color: buttonRoot.down ? "black" : "white"
    }

    // Only the main Return key: the keypad's Enter and Space travel on to the
    // app view's key map.
    Keys.onPressed: {
        if (event.key === Qt.Key_Return) {
            pressStep()
            event.accepted = true
        }
    }
    Keys.onReleased: releaseStep()

    MouseArea {
        anchors.fill: parent
        onPressed: {
            buttonRoot.forceActiveFocus()
            buttonRoot.pressStep()
        }
        onReleased: buttonRoot.releaseStep()
        onCanceled: buttonRoot.releaseStep()
    }
}
