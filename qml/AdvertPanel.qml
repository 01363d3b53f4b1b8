import QtQuick 2.4
import QtQuick.Window 2.2
import Kolven.Model 1.0
import "ScreenGrid.js" as ScreenGrid

// The advert banner shown between two passes of the list: whether it is
// shown, its height in rows and its picture.
FocusScope {
    id: advertRoot

    property int advertLineCount: listModel.advertLineCount

    // The operator asks for another picture: the window's file dialog
    // chooses it and passes it to listModel.setAdvertFile.
    signal advertFileRequested()

    height: ScreenGrid.panel(ScreenGrid.pageHeight, Screen.height)

    Rectangle {
        anchors.fill: parent
        color: "darkslategray"
    }

    TCheckbox {
        id: advertCheckbox
        objectName: "advertCheckbox"
        x: 40
        y: 10
        focus: true
        text: SettingLabels.label("displayAdvert")
        checked: listModel.displayAdvert
        KeyNavigation.down: adHeightMinus
        onCheckboxClicked: listModel.setDisplayAdvert(!checked)
    }

    Row {
        id: heightRow
        x: 40
        anchors.top: advertCheckbox.bottom
        anchors.topMargin: 10
        spacing: 30

        Text {
            objectName: "advertLineCountLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: SettingLabels.label("advertLineCount")
            textFormat: Text.PlainText
            font.pixelSize: ScreenGrid.panel(ScreenGrid.fontSize, Screen.height)
            color: "white"
        }
        TButton {
            id: adHeightMinus
            objectName: "adHeightMinus"
            width: 100
            sourceNormal: "qrc:/images/minus-white.png"
            sourcePressed: "qrc:/images/minus-black.png"
            KeyNavigation.up: advertCheckbox
            KeyNavigation.down: chooseButton
            KeyNavigation.left: adHeightMinus
            KeyNavigation.right: adHeightPlus
            onButtonClicked: settings.minus("advertLineCount")
        }
        Text {
            objectName: "advertLineCountValue"
            anchors.verticalCenter: parent.verticalCenter
            text: SettingLabels.valueText("advertLineCount", advertRoot.advertLineCount)
            textFormat: Text.PlainText
            font.pixelSize: ScreenGrid.panel(ScreenGrid.fontSize, Screen.height)
            color: "white"
        }
        TButton {
            id: adHeightPlus
            objectName: "adHeightPlus"
            width: 100
            sourceNormal: "qrc:/images/plus-white.png"
            sourcePressed: "qrc:/images/plus-black.png"
            KeyNavigation.up: advertCheckbox
            KeyNavigation.down: chooseButton
            KeyNavigation.left: adHeightMinus
            KeyNavigation.right: adHeightPlus
            onButtonClicked: settings.plus("advertLineCount")
        }
    }

    Item {
        anchors.top: heightRow.bottom
        anchors.topMargin: 10
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 50
        anchors.left: parent.left
        anchors.leftMargin: 40
        anchors.right: parent.right
        anchors.rightMargin: 40

        Image {
            objectName: "advertPreview"
            anchors.left: parent.left
            anchors.right: chooseButton.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            fillMode: Image.PreserveAspectFit
            // The operator's picture may be a large photograph: decoding it
            // must not stall the scrolling list.
            asynchronous: true
            source: listModel.advertFile !== "" ? listModel.advertFile : "qrc:/images/adbanner.png"
        }

        TButton {
            id: chooseButton
            objectName: "chooseButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: "Choisir une image..."
            KeyNavigation.up: adHeightPlus
            onButtonClicked: advertRoot.advertFileRequested()
        }
    }
}
