import QtQuick 2.7
import QtQuick.Window 2.2
import QtTest 1.2
import "qrc:/qml"

// The panel inside the real app view: the keys it lets through reach the
// app view's key map, and what the operator types reaches the header.
TestCase {
    id: sceneTest

    property var view: null

    function init() {
        sceneFixture.reset()
        view = createTemporaryObject(appViewComponent, sceneTest)
        verify(view !== null)
        view.forceActiveFocus()
        // Key events reach an item only while the window is active; another
        // window on the display may have taken the keyboard focus meanwhile.
        var window = sceneTest.Window.window
        window.requestActivate()
        tryVerify(function() { return window.active }, 5000, "the test window is not active")
        keyClick(Qt.Key_X)
        verify(child("configPanel").visible)
        verify(child("helpPanel").activeFocus)
    }

    function child(name) {
        var item = findChild(view, name)
        verify(item !== null, "no item named " + name)
        return item
    }

    function pressAll(keys) {
        for (var i = 0; i < keys.length; ++i)
            keyClick(keys[i][0], keys[i][1] === undefined ? Qt.NoModifier : keys[i][1])
    }

    // Each sequence starts on the help page of the panel just shown.
    function test_keyFromInsideThePanel_data() {
        var down = [Qt.Key_Down]
        return [
            { tag: "Space on a button hides the panel",
              keys: [down, [Qt.Key_Space]], focus: "speedMinus", shown: false },
            { tag: "keypad Enter on a button hides the panel",
              keys: [down, [Qt.Key_Enter, Qt.KeypadModifier]], focus: "speedMinus", shown: false },
            { tag: "keypad Enter on a check box hides the panel",
              keys: [down, down, down, down, down, down, down, [Qt.Key_Enter, Qt.KeypadModifier]],
              focus: "trendCheck", shown: false },
            { tag: "Control alone in the text field keeps it",
              keys: [down, down, down, down, down, down, down, down, down, down,
                     [Qt.Key_Control]],
              focus: "textInput", shown: true },
            { tag: "Shift alone in the text field keeps it",
              keys: [down, down, down, down, down, down, down, down, down, down,
                     [Qt.Key_Shift]],
              focus: "textInput", shown: true },
            { tag: "arrows at the edges keep it",
              keys: [[Qt.Key_Up], [Qt.Key_Left], [Qt.Key_Right], down, [Qt.Key_Left], [Qt.Key_Up]],
              focus: "helpPanel", shown: true },
            { tag: "Space on a check box keeps it",
              keys: [down, down, down, down, down, down, down, [Qt.Key_Space]], focus: "trendCheck",
              shown: true }
        ]
    }

    function test_keyFromInsideThePanel(data) {
        var before = [listModel.rowHeight, controller.fontRatio, controller.speed]
        pressAll(data.keys)
        compare(child("configPanel").visible, data.shown)
        if (data.shown)
            verify(child(data.focus).activeFocus, data.focus)
        else
            verify(view.activeFocus)
        compare([listModel.rowHeight, controller.fontRatio, controller.speed], before)
        verify(!child("escCheck").visible)
    }

    function test_escapeInThePanelDoesNotArmTheQuitBanner() {
        keyClick(Qt.Key_Escape)
        verify(!child("configPanel").visible)
        verify(!child("escCheck").visible)
        verify(view.activeFocus)
    }

    function test_typedMessageReachesTheHeaderAtOnce() {
        controller.setMarquee("")
        // Down through the settings page's steppers and its two lines of
        // switches to the message page.
        pressAll([[Qt.Key_Down], [Qt.Key_Down], [Qt.Key_Down], [Qt.Key_Down], [Qt.Key_Down],
                  [Qt.Key_Down], [Qt.Key_Down], [Qt.Key_Down], [Qt.Key_Down], [Qt.Key_Down]])
        verify(child("textInput").activeFocus)
        var header = child("header")
        var typed = ""
        var letters = ["T", "i", "r", " ", "1", "8", "h", "!"]
        keyPress(Qt.Key_Shift)
        keyClick(letters[0], Qt.ShiftModifier)
        keyRelease(Qt.Key_Shift, Qt.ShiftModifier)
        typed += letters[0]
        compare(header.marqueeText, typed)
        for (var i = 1; i < letters.length; ++i) {
            keyClick(letters[i])
            typed += letters[i]
            compare(header.marqueeText, typed)
        }
        verify(child("configPanel").visible)
    }

    name: "InScene"
    when: windowShown
    visible: true
    width: 1024
    height: 768

    Component {
        id: appViewComponent
        AppView {}
    }
}
