import QtQuick 2.4
import QtQuick.Window 2.2
import Kolven.Model 1.0
import "ScreenGrid.js" as ScreenGrid

// The header's scrolling message: whether it is shown, and its text, which
// reaches the header with every typed or deleted character.
FocusScope {
    id: marqueeRoot

    height: ScreenGrid.panel(ScreenGrid.pageHeight, Screen.height)

    Rectangle {
        anchors.fill: parent
        color: "darkslategray"
    }

    TCheckbox {
        id: marqueeCheckbox
        objectName: "marqueeCheckbox"
        x: 40
        y: 20
        focus: true
        text: SettingLabels.label("displayMarquee")
        checked: controller.displayMarquee
        KeyNavigation.down: textInput
        onCheckboxClicked: controller.setDisplayMarquee(!checked)
    }

    Rectangle {
        id: textBox
        anchors.top: marqueeCheckbox.bottom
        anchors.topMargin: 20
        anchors.left: parent.left
        anchors.leftMargin: 40
        anchors.right: parent.right
        anchors.rightMargin: 40
        height: textInput.height + 20
        radius: 5
        border.width: 2
        border.color: "white"
        color: textInput.activeFocus ? "steelblue" : "darkslategray"

        TextInput {
            id: textInput
            objectName: "textInput"
            anchors.left: parent.left
            anchors.leftMargin: 15
            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.verticalCenter: parent.verticalCenter
            clip: true
            font.pixelSize: ScreenGrid.panel(ScreenGrid.fontSize, Screen.height)
            color: "white"
            text: controller.marquee
            // Typing stops at the limit, pasting is cut there: the display
            // stores no longer message than the remote page may send.
            maximumLength: controller.marqueeMaxLength
            KeyNavigation.up: marqueeCheckbox
            onTextChanged: controller.setMarquee(text)

            // Heard after the field: a shortcut it has no use for (Ctrl+B)
            // does nothing rather than hide the panel under the operator's
            // hands. Escape, Return and the page keys go on.
            Keys.priority: Keys.AfterItem
            Keys.onPressed: {
                if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
                    event.accepted = true
            }
        }
    }

    // Only at the limit: says why the typed letters no longer appear.
    Text {
        objectName: "marqueeLimit"
        anchors.top: textBox.bottom
        anchors.topMargin: 10
        anchors.left: textBox.left
        anchors.right: textBox.right
        visible: textInput.length >= textInput.maximumLength
        wrapMode: Text.WordWrap
        font.pixelSize: ScreenGrid.panel(ScreenGrid.fontSize, Screen.height)
        color: "yellow"
        text: SettingLabels.marqueeLimitNotice()
    }
}
