import QtQuick 2.7
import QtQuick.Window 2.2
import "ScreenGrid.js" as ScreenGrid

// A band that flashes a short notice: fully shown for 200 ms, then fading
// out in 200 ms.
Rectangle {
    id: toaster

    readonly property alias text: toastText.text

    anchors.left: parent.left
    anchors.right: parent.right
    anchors.bottom: parent.verticalCenter
    height: toastText.height + 20
    color: "white"
    visible: false

    function toast(text) {
        fade.stop()
        toastText.text = text
        opacity = 1
        visible = true
        // Toasts in quick succession do not push the fade further away.
        if (!holdTimer.running)
            holdTimer.start()
    }

    Text {
        id: toastText
        objectName: "toastText"
        anchors.centerIn: parent
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: ScreenGrid.panel(ScreenGrid.noticeFontSize, Screen.height)
        color: "black"
        textFormat: Text.PlainText
    }

    Timer {
        id: holdTimer
        objectName: "holdTimer"
        interval: 200
        onTriggered: fade.start()
    }

    NumberAnimation {
        id: fade
        objectName: "fade"
        target: toaster
        property: "opacity"
        from: 1
        to: 0
        duration: 200
        onStopped: {
            toaster.visible = false
            toaster.opacity = 1
        }
    }
}
