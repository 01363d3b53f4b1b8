import QtQuick 2.4
import QtQuick.Window 2.2
import Kolven.Model 1.0
import "ScreenGrid.js" as ScreenGrid

// Display settings: one row for each setting the settings table puts on this
// page, in the table's order (settings.displayRows()): a stepper for a number,
// then the switches side by side, on as many lines as they need. Every
// control changes the store, the values shown are bound to it, and the texts
// are the settings' own labels and units (SettingLabels), which the remote
// page shows too.
FocusScope {
    id: settingRoot

    // The columns the list is laid out in now, which the screen's width may
    // keep under the operator's choice.
    property int columnsShown: 1
    // What a row says beside its value, by the setting's key: a choice the
    // screen is too narrow for, and what it shows instead.
    readonly property var notes: ({
        "columns": settings.columns > columnsShown
                   ? "écran trop étroit : " + columnsShown
                     + (columnsShown > 1 ? " affichées" : " affichée")
                   : ""
    })

    readonly property var steppers: settings.displayRows().filter(function (row) {
        return row.kind === "stepper"
    })
    readonly property var checks: settings.displayRows().filter(function (row) {
        return row.kind === "check"
    })
    // The rows' items as they are made, so that each control's keys can lead
    // to its neighbours, the one below included.
    property var stepperItems: []
    property var checkItems: []
    readonly property Item lastStepper: stepperItems.length === steppers.length
                                        && steppers.length > 0
                                        ? stepperItems[steppers.length - 1] : null
    // The switches on the left half of the first line lie under the last
    // stepper's "-", the others under its "+".
    readonly property int firstUnderPlus: Math.min(Math.ceil(firstLineChecks / 2),
                                                   firstLineChecks - 1)

    function made(items, index, item) {
        var copy = items.slice()
        copy[index] = item
        return copy
    }

    function checkAt(index) {
        var item = checkItems[(index + checks.length) % checks.length]
        return item === undefined ? null : item
    }

    // The switches on the first line of their flow, once it is laid out.
    readonly property int firstLineChecks: {
        var count = 0
        for (var i = 0; i < checkItems.length; ++i) {
            if (checkItems[i] && checkItems[i].y === 0)
                ++count
        }
        return Math.max(1, count)
    }

    height: ScreenGrid.panel(ScreenGrid.pageHeight, Screen.height)

    Rectangle {
        anchors.fill: parent
        color: "darkslategray"
    }

    // Six steppers and two lines of switches in the page's height: the
    // gaps are as tight as keeps each control's highlight apart.
    Column {
        x: 40
        y: 14
        spacing: 6

        Repeater {
            model: settingRoot.steppers
            onItemAdded: settingRoot.stepperItems = settingRoot.made(settingRoot.stepperItems,
                                                                     index, item)

            StepperRow {
                readonly property StepperRow above: index > 0 && settingRoot.stepperItems[index - 1]
                                                    ? settingRoot.stepperItems[index - 1] : null
                readonly property StepperRow below: settingRoot.stepperItems[index + 1] || null
                readonly property bool last: index === settingRoot.steppers.length - 1

                name: modelData.name
                setting: modelData.key
                valueText: settings.valueTextOf(modelData.key, settings[modelData.key])
                note: settingRoot.notes[modelData.key] || ""
                minusFocus: index === 0
                minusAbove: above ? above.minus : null
                plusAbove: above ? above.plus : null
                minusBelow: below ? below.minus
                                  : last ? settingRoot.checkAt(settingRoot.firstUnderPlus - 1)
                                         : null
                plusBelow: below ? below.plus
                                 : last ? settingRoot.checkAt(settingRoot.firstUnderPlus) : null
                onMinusClicked: settings.minus(modelData.key)
                onPlusClicked: settings.plus(modelData.key)
            }
        }

        // Left and Right wrap around the check boxes; Up from the second
        // line goes to the first, Down from the first goes to the second,
        // and from the last it leaves the page (the key travels on to the
        // page).
        Flow {
            width: settingRoot.width - 2 * 40
            spacing: 8

            Repeater {
                model: settingRoot.checks
                onItemAdded: settingRoot.checkItems = settingRoot.made(settingRoot.checkItems,
                                                                       index, item)

                TCheckbox {
                    objectName: modelData.name
                    text: SettingLabels.label(modelData.key)
                    checked: settings[modelData.key]
                    focus: index === 0 && settingRoot.steppers.length === 0
                    KeyNavigation.up: y > 0 ? settingRoot.checkAt(index
                                                                  - settingRoot.firstLineChecks)
                                      : settingRoot.lastStepper
                                      ? (index < settingRoot.firstUnderPlus
                                         ? settingRoot.lastStepper.minus
                                         : settingRoot.lastStepper.plus)
                                      : null
                    KeyNavigation.down: y === 0 && settingRoot.checks.length
                                                     > settingRoot.firstLineChecks
                                        ? settingRoot.checkAt(Math.min(
                                              index + settingRoot.firstLineChecks,
                                              settingRoot.checks.length - 1))
                                        : null
                    KeyNavigation.left: settingRoot.checkAt(index - 1)
                    KeyNavigation.right: settingRoot.checkAt(index + 1)
                    onCheckboxClicked: settings.set(modelData.key, !checked)
                }
            }
        }
    }
}
