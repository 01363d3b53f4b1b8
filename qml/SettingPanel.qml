import QtQuick 2.4

// Display settings: scrolling speed, row height, font size and the four
// column switches. Every control calls the controller or the model directly;
// the values shown are bound to what they store.
FocusScope {
    id: settingRoot

    height: 300

    Rectangle {
        anchors.fill: parent
        color: "darkslategray"
    }

    Column {
        x: 40
        y: 20
        spacing: 15

        Row {
            spacing: 30

            Text {
                width: 240
                anchors.verticalCenter: parent.verticalCenter
                text: "Vitesse de défilement :"
                textFormat: Text.PlainText
                font.pixelSize: 20
                color: "white"
            }
            // A longer scroll step is a slower list: minus raises the duration.
            TButton {
                id: speedMinus
                objectName: "speedMinus"
                width: 100
                focus: true
                sourceNormal: "qrc:/images/minus-white.png"
                sourcePressed: "qrc:/images/minus-black.png"
                KeyNavigation.down: heightMinus
                KeyNavigation.left: speedMinus
                KeyNavigation.right: speedPlus
                onButtonClicked: controller.incSpeed()
            }
            Text {
                objectName: "speedValue"
                width: 30
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                // The operator sees rows per 100 seconds, not the step duration.
                text: Math.round(100000 / controller.speed)
                textFormat: Text.PlainText
                font.pixelSize: 20
                color: "white"
            }
            TButton {
                id: speedPlus
                objectName: "speedPlus"
                width: 100
                sourceNormal: "qrc:/images/plus-white.png"
                sourcePressed: "qrc:/images/plus-black.png"
                KeyNavigation.down: heightPlus
                KeyNavigation.left: speedMinus
                KeyNavigation.right: speedPlus
                onButtonClicked: controller.decSpeed()
            }
        }

        Row {
            spacing: 30

            Text {
                width: 240
                anchors.verticalCenter: parent.verticalCenter
                text: "Hauteur des lignes :"
                textFormat: Text.PlainText
                font.pixelSize: 20
                color: "white"
            }
            TButton {
                id: heightMinus
                objectName: "heightMinus"
                width: 100
                text: "-"
                sourceNormal: "qrc:/images/minus-white.png"
                sourcePressed: "qrc:/images/minus-black.png"
                KeyNavigation.up: speedMinus
                KeyNavigation.down: fontMinus
                KeyNavigation.left: heightMinus
                KeyNavigation.right: heightPlus
                onButtonClicked: listModel.decRowHeight()
            }
            Text {
                objectName: "heightValue"
                width: 30
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                text: listModel.rowHeight
                textFormat: Text.PlainText
                font.pixelSize: 20
                color: "white"
            }
            TButton {
                id: heightPlus
                objectName: "heightPlus"
                width: 100
                text: "+"
                sourceNormal: "qrc:/images/plus-white.png"
                sourcePressed: "qrc:/images/plus-black.png"
                KeyNavigation.up: speedPlus
                KeyNavigation.down: fontPlus
                KeyNavigation.left: heightMinus
                KeyNavigation.right: heightPlus
                onButtonClicked: listModel.incRowHeight()
            }
        }

        Row {
            spacing: 30

            Text {
                width: 240
                anchors.verticalCenter: parent.verticalCenter
                text: "Taille de police :"
                textFormat: Text.PlainText
                font.pixelSize: 20
                color: "white"
            }
            TButton {
                id: fontMinus
                objectName: "fontMinus"
                width: 100
                text: "-"
                sourceNormal: "qrc:/images/minus-white.png"
                sourcePressed: "qrc:/images/minus-black.png"
                KeyNavigation.up: heightMinus
                KeyNavigation.down: trendCheck
                KeyNavigation.left: fontMinus
                KeyNavigation.right: fontPlus
                onButtonClicked: controller.decFontRatio()
            }
            Text {
                objectName: "fontValue"
                width: 30
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                text: controller.fontRatio + "%"
                textFormat: Text.PlainText
                font.pixelSize: 20
                color: "white"
            }
            TButton {
                id: fontPlus
                objectName: "fontPlus"
                width: 100
                text: "+"
                sourceNormal: "qrc:/images/plus-white.png"
                sourcePressed: "qrc:/images/plus-black.png"
                KeyNavigation.up: heightPlus
                KeyNavigation.down: positionCheck
                KeyNavigation.left: fontMinus
                KeyNavigation.right: fontPlus
                onButtonClicked: controller.incFontRatio()
            }
        }

        // Left and Right wrap around the four check boxes; Down leaves the
        // page (the key travels on to the page).
        Row {
            // 40 between the boxes, less when the platform's font is too wide
            // for all four to fit on the page: the last one must stay readable.
            spacing: Math.max(10, Math.min(40, (settingRoot.width - 2 * 40 - progressCheck.width
                                                - trendCheck.width - positionCheck.width
                                                - clubCheck.width) / 3))

            TCheckbox {
                id: progressCheck
                objectName: "progressCheck"
                text: "Progression"
                checked: controller.progressChecked
                KeyNavigation.up: fontMinus
                KeyNavigation.left: clubCheck
                KeyNavigation.right: trendCheck
                onCheckboxClicked: controller.setProgressChecked(!checked)
            }
            TCheckbox {
                id: trendCheck
                objectName: "trendCheck"
                text: "Smileys"
                checked: controller.trendChecked
                KeyNavigation.up: fontMinus
                KeyNavigation.left: progressCheck
                KeyNavigation.right: positionCheck
                onCheckboxClicked: controller.setTrendChecked(!checked)
            }
            TCheckbox {
                id: positionCheck
                objectName: "positionCheck"
                text: "Position"
                checked: controller.positionChecked
                KeyNavigation.up: fontPlus
                KeyNavigation.left: trendCheck
                KeyNavigation.right: clubCheck
                onCheckboxClicked: controller.setPositionChecked(!checked)
            }
            TCheckbox {
                id: clubCheck
                objectName: "clubCheck"
                text: "Club"
                checked: controller.clubChecked
                KeyNavigation.up: fontPlus
                KeyNavigation.left: positionCheck
                KeyNavigation.right: progressCheck
                onCheckboxClicked: controller.setClubChecked(!checked)
            }
        }
    }
}
