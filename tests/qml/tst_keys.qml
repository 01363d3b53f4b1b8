import QtQuick 2.4
import QtTest 1.2

PanelTestCase {
    name: "Keys"

    function settingOf(data) {
        return data.owner === "listModel" ? listModel[data.property] : controller[data.property]
    }

    // Which keys the panel keeps and which travel on to the app view's key
    // map, and what a kept key does to the setting behind the control.
    function test_keyReachesAppViewOrNot_data() {
        return [
            { tag: "Return on a button", start: "speedPlus", key: Qt.Key_Return,
              leaks: false, owner: "controller", property: "speed", after: 690 },
            { tag: "Space on a button", start: "speedPlus", key: Qt.Key_Space,
              leaks: true, owner: "controller", property: "speed", after: 700 },
            { tag: "keypad Enter on a button", start: "speedPlus", key: Qt.Key_Enter,
              modifiers: Qt.KeypadModifier,
              leaks: true, owner: "controller", property: "speed", after: 700 },
            { tag: "letter on a button", start: "heightPlus", key: Qt.Key_A,
              leaks: true, owner: "listModel", property: "rowHeight", after: 30 },
            { tag: "Return on a check box", start: "clubCheck", key: Qt.Key_Return,
              leaks: false, owner: "controller", property: "clubChecked", after: true },
            { tag: "Space on a check box", start: "clubCheck", key: Qt.Key_Space,
              leaks: false, owner: "controller", property: "clubChecked", after: true },
            { tag: "keypad Enter on a check box", start: "clubCheck", key: Qt.Key_Enter,
              modifiers: Qt.KeypadModifier,
              leaks: true, owner: "controller", property: "clubChecked", after: false },
            { tag: "Space on the advert check box", start: "advertCheckbox", key: Qt.Key_Space,
              leaks: false, owner: "listModel", property: "displayAdvert", after: true },
            { tag: "Shift alone in the text field", start: "textInput", key: Qt.Key_Shift,
              leaks: false, owner: "controller", property: "marquee", after: "abc" },
            { tag: "Control alone in the text field", start: "textInput", key: Qt.Key_Control,
              leaks: false, owner: "controller", property: "marquee", after: "abc" },
            { tag: "Alt alone in the text field", start: "textInput", key: Qt.Key_Alt,
              leaks: false, owner: "controller", property: "marquee", after: "abc" },
            { tag: "Shift alone on a button", start: "speedPlus", key: Qt.Key_Shift,
              leaks: false, owner: "controller", property: "speed", after: 700 },
            { tag: "Meta alone on a check box", start: "clubCheck", key: Qt.Key_Meta,
              leaks: false, owner: "controller", property: "clubChecked", after: false },
            { tag: "Caps Lock on the help page", start: "helpPanel", key: Qt.Key_CapsLock,
              leaks: false, owner: "controller", property: "fontRatio", after: 90 },
            { tag: "shortcut the text field has no use for", start: "textInput", key: Qt.Key_B,
              modifiers: Qt.ControlModifier,
              leaks: false, owner: "controller", property: "marquee", after: "abc" },
            { tag: "Return in the text field", start: "textInput", key: Qt.Key_Return,
              leaks: true, owner: "controller", property: "marquee", after: "abc" },
            { tag: "Space in the text field", start: "textInput", key: Qt.Key_Space,
              leaks: false, owner: "controller", property: "marquee", after: "abc " },
            { tag: "letter on the help page", start: "helpPanel", key: Qt.Key_P,
              leaks: true, owner: "controller", property: "fontRatio", after: 90 }
        ]
    }

    function test_keyReachesAppViewOrNot(data) {
        controller.setMarquee("abc")
        var item = focusControl(data.start)
        if (data.start === "textInput")
            item.cursorPosition = item.text.length
        keyClick(data.key, data.modifiers === undefined ? Qt.NoModifier : data.modifiers)
        compare(harness.leakedKeys, data.leaks ? [data.key] : [])
        compare(settingOf(data), data.after)
        compare(harness.panel.visible, true)
    }

    // Presses as a keyboard makes them: the modifier key goes down first,
    // alone, then the key with it, then the modifier comes up.
    function typeKey(key, modifiers) {
        var held = []
        if (modifiers & Qt.ControlModifier)
            held.push(Qt.Key_Control)
        if (modifiers & Qt.ShiftModifier)
            held.push(Qt.Key_Shift)
        var i
        for (i = 0; i < held.length; ++i)
            keyPress(held[i], modifiers)
        keyClick(key, modifiers)
        for (i = held.length - 1; i >= 0; --i)
            keyRelease(held[i], modifiers)
    }

    // The usual editing keys work in the message field, from its end, and
    // the panel stays open around it.
    function test_editingKeysInTheMessageField_data() {
        var ctrl = Qt.ControlModifier
        var shift = Qt.ShiftModifier
        return [
            { tag: "Ctrl+A then a letter", keys: [[Qt.Key_A, ctrl], [Qt.Key_X, 0]], after: "x" },
            { tag: "Home then a letter", keys: [[Qt.Key_Home, 0], [Qt.Key_X, 0]], after: "xabc" },
            { tag: "End after Home", keys: [[Qt.Key_Home, 0], [Qt.Key_End, 0], [Qt.Key_X, 0]],
              after: "abcx" },
            { tag: "Shift+Left then a letter", keys: [[Qt.Key_Left, shift], [Qt.Key_X, 0]],
              after: "abx" },
            { tag: "Shift+Home then Backspace", keys: [[Qt.Key_Home, shift], [Qt.Key_Backspace, 0]],
              after: "" },
            { tag: "Left, Shift+Right, Delete",
              keys: [[Qt.Key_Left, 0], [Qt.Key_Left, 0], [Qt.Key_Right, shift], [Qt.Key_Delete, 0]],
              after: "ac" }
        ]
    }

    function test_editingKeysInTheMessageField(data) {
        controller.setMarquee("abc")
        var field = focusControl("textInput")
        field.cursorPosition = field.text.length
        for (var i = 0; i < data.keys.length; ++i)
            typeKey(data.keys[i][0], data.keys[i][1])
        compare(controller.marquee, data.after)
        verifyNothingLeaked()
        verify(harness.panel.visible)
        verify(field.activeFocus)
    }

    function test_escapeHidesThePanelWithoutReachingTheAppView_data() {
        return [
            { tag: "help page", start: "helpPanel" },
            { tag: "button", start: "fontMinus" },
            { tag: "check box", start: "advertCheckbox" },
            { tag: "text field", start: "textInput" }
        ]
    }

    function test_escapeHidesThePanelWithoutReachingTheAppView(data) {
        focusControl(data.start)
        keyClick(Qt.Key_Escape)
        verify(!harness.panel.visible)
        verify(!harness.panel.activeFocus)
        verify(harness.activeFocus)
        verifyNothingLeaked()
    }

    // Held Return auto-repeats: every repeated press steps once, up to the
    // setting's bound, where further presses change nothing.
    function test_heldReturnStepsToTheBound_data() {
        return [
            { tag: "speedPlus", owner: "controller", property: "speed", bound: 100, steps: 60 },
            { tag: "speedMinus", owner: "controller", property: "speed", bound: 2000, steps: 130 },
            { tag: "heightPlus", owner: "listModel", property: "rowHeight", bound: 150, steps: 120 },
            { tag: "heightMinus", owner: "listModel", property: "rowHeight", bound: 15, steps: 15 },
            { tag: "fontPlus", owner: "controller", property: "fontRatio", bound: 100, steps: 2 },
            { tag: "fontMinus", owner: "controller", property: "fontRatio", bound: 30, steps: 12 },
            { tag: "adHeightPlus", owner: "listModel", property: "advertLineCount", bound: 31, steps: 13 },
            { tag: "adHeightMinus", owner: "listModel", property: "advertLineCount", bound: 5, steps: 0 }
        ]
    }

    function test_heldReturnStepsToTheBound(data) {
        var button = focusControl(data.tag)
        var owner = data.owner === "listModel" ? listModel : controller
        changeSpy.target = null
        changeSpy.signalName = data.property + "Changed"
        changeSpy.target = owner
        changeSpy.clear()
        sceneFixture.holdKey(button, Qt.Key_Return, data.steps + 10)
        compare(changeSpy.count, data.steps)
        compare(settingOf(data), data.bound)
        verify(!button.down)
        verifyNothingLeaked()
    }

    function test_speedFigureFollowsHeldReturn() {
        var button = focusControl("speedPlus")
        sceneFixture.holdKey(button, Qt.Key_Return, 70)
        compare(control("speedValue").text, "1000")
        button = focusControl("speedMinus")
        sceneFixture.holdKey(button, Qt.Key_Return, 200)
        compare(control("speedValue").text, "50")
    }

    // The action runs on the press; the release only restores the look.
    function test_buttonActsOnPress() {
        var button = focusControl("fontPlus")
        keyPress(Qt.Key_Return)
        compare(controller.fontRatio, 95)
        verify(button.down)
        verify(Qt.colorEqual(button.color, "white"))
        keyRelease(Qt.Key_Return)
        verify(!button.down)
        verify(Qt.colorEqual(button.color, "steelblue"))
        compare(controller.fontRatio, 95)
    }

    SignalSpy {
        id: changeSpy
    }
}
