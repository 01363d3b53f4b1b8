import QtQuick 2.4
import QtQuick.Window 2.2
import "ScreenGrid.js" as ScreenGrid

// Display settings: scrolling speed, row height, font size, screen margin and
// the four column switches. Every control calls the controller or the model directly;
// the values shown are bound to what they store.
FocusScope {
    id: settingRoot

    height: ScreenGrid.panel(ScreenGrid.pageHeight, Screen.height)

    Rectangle {
        anchors.fill: parent
        color: "darkslategray"
    }

    Column {
        x: 40
        y: 20
        spacing: 15

        StepperRow {
            id: speedRow
            name: "speed"
            label: "Vitesse de défilement :"
            value: controller.speedFigure
            minusFocus: true
            minusBelow: heightRow.minus
            plusBelow: heightRow.plus
            onMinusClicked: controller.speedMinus()
            onPlusClicked: controller.speedPlus()
        }

        StepperRow {
            id: heightRow
            name: "height"
            label: "Hauteur des lignes :"
            value: listModel.rowHeight
            minusAbove: speedRow.minus
            plusAbove: speedRow.plus
            minusBelow: fontRow.minus
            plusBelow: fontRow.plus
            onMinusClicked: listModel.decRowHeight()
            onPlusClicked: listModel.incRowHeight()
        }

        StepperRow {
            id: fontRow
            name: "font"
            label: "Taille de police :"
            value: controller.fontRatio + "%"
            minusAbove: heightRow.minus
            plusAbove: heightRow.plus
            minusBelow: marginRow.minus
            plusBelow: marginRow.plus
            onMinusClicked: controller.decFontRatio()
            onPlusClicked: controller.incFontRatio()
        }

        // The share of each screen edge left empty, for TVs that overscan.
        StepperRow {
            id: marginRow
            name: "margin"
            label: "Marge d'écran :"
            value: controller.screenMargin + "%"
            minusAbove: fontRow.minus
            plusAbove: fontRow.plus
            minusBelow: trendCheck
            plusBelow: positionCheck
            onMinusClicked: controller.decScreenMargin()
            onPlusClicked: controller.incScreenMargin()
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
                KeyNavigation.up: marginRow.minus
                KeyNavigation.left: clubCheck
                KeyNavigation.right: trendCheck
                onCheckboxClicked: controller.setProgressChecked(!checked)
            }
            TCheckbox {
                id: trendCheck
                objectName: "trendCheck"
                text: "Smileys"
                checked: controller.trendChecked
                KeyNavigation.up: marginRow.minus
                KeyNavigation.left: progressCheck
                KeyNavigation.right: positionCheck
                onCheckboxClicked: controller.setTrendChecked(!checked)
            }
            TCheckbox {
                id: positionCheck
                objectName: "positionCheck"
                text: "Position"
                checked: controller.positionChecked
                KeyNavigation.up: marginRow.plus
                KeyNavigation.left: trendCheck
                KeyNavigation.right: clubCheck
                onCheckboxClicked: controller.setPositionChecked(!checked)
            }
            TCheckbox {
                id: clubCheck
                objectName: "clubCheck"
                text: "Club"
                checked: controller.clubChecked
                KeyNavigation.up: marginRow.plus
                KeyNavigation.left: positionCheck
                KeyNavigation.right: progressCheck
                onCheckboxClicked: controller.setClubChecked(!checked)
            }
        }
    }
}
