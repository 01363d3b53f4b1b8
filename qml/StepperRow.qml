import QtQuick 2.4
import QtQuick.Window 2.2
import Kolven.Model 1.0
import "ScreenGrid.js" as ScreenGrid

// One setting of the settings page: its label, a minus button, its value as
// the operator reads it and a plus button; the texts are the setting's own
// (SettingLabels, the store's valueTextOf), named by its key in `setting`.
// The buttons are named after `name` ("speedMinus", "speedValue",
// "speedPlus"); the keys lead from each button to the ones given as its
// neighbours above and below, Left and Right stay in the row.
Row {
    id: stepperRow

    property string name
    property string setting
    property string valueText
    // Said beside the row, in yellow: why the display shows less than the
    // value chosen. Empty: nothing.
    property string note
    property Item minusAbove: null
    property Item plusAbove: null
    property Item minusBelow: null
    property Item plusBelow: null
    property alias minusFocus: minusButton.focus
    readonly property alias minus: minusButton
    readonly property alias plus: plusButton

    signal minusClicked()
    signal plusClicked()

    spacing: 30

    Text {
        width: ScreenGrid.panel(240, Screen.height)
        anchors.verticalCenter: parent.verticalCenter
        objectName: stepperRow.name + "Label"
        text: SettingLabels.label(stepperRow.setting)
        textFormat: Text.PlainText
        font.pixelSize: ScreenGrid.panel(ScreenGrid.fontSize, Screen.height)
        color: "white"
    }
    TButton {
        id: minusButton
        objectName: stepperRow.name + "Minus"
        width: ScreenGrid.panel(100, Screen.height)
        sourceNormal: "qrc:/images/minus-white.png"
        sourcePressed: "qrc:/images/minus-black.png"
        KeyNavigation.up: stepperRow.minusAbove
        KeyNavigation.down: stepperRow.minusBelow
        KeyNavigation.left: minusButton
        KeyNavigation.right: plusButton
        onButtonClicked: stepperRow.minusClicked()
    }
    Text {
        objectName: stepperRow.name + "Value"
        width: ScreenGrid.panel(30, Screen.height)
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        text: stepperRow.valueText
        textFormat: Text.PlainText
        font.pixelSize: ScreenGrid.panel(ScreenGrid.fontSize, Screen.height)
        color: "white"
    }
    TButton {
        id: plusButton
        objectName: stepperRow.name + "Plus"
        width: ScreenGrid.panel(100, Screen.height)
        sourceNormal: "qrc:/images/plus-white.png"
        sourcePressed: "qrc:/images/plus-black.png"
        KeyNavigation.up: stepperRow.plusAbove
        KeyNavigation.down: stepperRow.plusBelow
        KeyNavigation.left: minusButton
        KeyNavigation.right: plusButton
        onButtonClicked: stepperRow.plusClicked()
    }
    Text {
        objectName: stepperRow.name + "Note"
        anchors.verticalCenter: parent.verticalCenter
        visible: text !== ""
        text: stepperRow.note
        textFormat: Text.PlainText
        font.pixelSize: ScreenGrid.panel(ScreenGrid.fontSize, Screen.height)
        color: "yellow"
    }
}
