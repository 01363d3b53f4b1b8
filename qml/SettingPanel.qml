import QtQuick 2.4
import QtQuick.Window 2.2
import Kolven.Model 1.0
import "ScreenGrid.js" as ScreenGrid

// Display settings: scrolling speed, row height, font size, screen margin, how
// long changed rows stand out and the four column switches. Every control
// calls the controller or the model directly;
// the values shown are bound to what they store, the texts are the settings'
// own labels and units (SettingLabels), which the remote page shows too.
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
        spacing: 12

        StepperRow {
            id: speedRow
            name: "speed"
            setting: "speed"
            figure: controller.speedFigure
            minusFocus: true
            minusBelow: heightRow.minus
            plusBelow: heightRow.plus
            onMinusClicked: controller.speedMinus()
            onPlusClicked: controller.speedPlus()
        }

        StepperRow {
            id: heightRow
            name: "height"
            setting: "rowHeight"
            figure: listModel.rowHeight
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
            setting: "fontRatio"
            figure: controller.fontRatio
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
            setting: "screenMargin"
            figure: controller.screenMargin
            minusAbove: fontRow.minus
            plusAbove: fontRow.plus
            minusBelow: highlightRow.minus
            plusBelow: highlightRow.plus
            onMinusClicked: controller.decScreenMargin()
            onPlusClicked: controller.incScreenMargin()
        }

        // How long a row a new document changed stands out; 0: never.
        StepperRow {
            id: highlightRow
            name: "highlight"
            setting: "highlightSeconds"
            figure: listModel.highlightSeconds
            minusAbove: marginRow.minus
            plusAbove: marginRow.plus
            minusBelow: trendCheck
            plusBelow: positionCheck
            onMinusClicked: listModel.decHighlightSeconds()
            onPlusClicked: listModel.incHighlightSeconds()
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
                text: SettingLabels.label("progressChecked")
                checked: controller.progressChecked
                KeyNavigation.up: highlightRow.minus
                KeyNavigation.left: clubCheck
                KeyNavigation.right: trendCheck
                onCheckboxClicked: controller.setProgressChecked(!checked)
            }
            TCheckbox {
                id: trendCheck
                objectName: "trendCheck"
                text: SettingLabels.label("trendChecked")
                checked: controller.trendChecked
                KeyNavigation.up: highlightRow.minus
                KeyNavigation.left: progressCheck
                KeyNavigation.right: positionCheck
                onCheckboxClicked: controller.setTrendChecked(!checked)
            }
            TCheckbox {
                id: positionCheck
                objectName: "positionCheck"
                text: SettingLabels.label("positionChecked")
                checked: controller.positionChecked
                KeyNavigation.up: highlightRow.plus
                KeyNavigation.left: trendCheck
                KeyNavigation.right: clubCheck
                onCheckboxClicked: controller.setPositionChecked(!checked)
            }
            TCheckbox {
                id: clubCheck
                objectName: "clubCheck"
                text: SettingLabels.label("clubChecked")
                checked: controller.clubChecked
                KeyNavigation.up: highlightRow.plus
                KeyNavigation.left: positionCheck
                KeyNavigation.right: progressCheck
                onCheckboxClicked: controller.setClubChecked(!checked)
            }
        }
    }
}
