import QtQuick 2.4

// One setting of the settings page: its label, a minus button, the value
// and a plus button. The buttons are named after `name` ("speedMinus",
// "speedValue", "speedPlus"); the keys lead from each button to the ones
// given as its neighbours above and below, Left and Right stay in the row.
Row {
    id: stepperRow

    property string name
    property string label
    property string value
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
        width: 240
        anchors.verticalCenter: parent.verticalCenter
        text: stepperRow.label
        textFormat: Text.PlainText
        font.pixelSize: 20
        color: "white"
    }
    TButton {
        id: minusButton
        objectName: stepperRow.name + "Minus"
        width: 100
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
        width: 30
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        text: stepperRow.value
        textFormat: Text.PlainText
        font.pixelSize: 20
        color: "white"
    }
    TButton {
        id: plusButton
        objectName: stepperRow.name + "Plus"
        width: 100
        sourceNormal: "qrc:/images/plus-white.png"
        sourcePressed: "qrc:/images/plus-black.png"
        KeyNavigation.up: stepperRow.plusAbove
        KeyNavigation.down: stepperRow.plusBelow
        KeyNavigation.left: minusButton
        KeyNavigation.right: plusButton
        onButtonClicked: stepperRow.plusClicked()
    }
}
