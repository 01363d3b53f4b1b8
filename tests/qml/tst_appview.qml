import QtQuick 2.7
import QtQuick.Window 2.2
import QtTest 1.2
import "qrc:/qml"

// The app view's key map, panel toggle and overlays, on the real controller
// and list model.
Item {
    id: scene
    width: 800
    height: 600

    TestCase {
        id: testCase
        name: "AppView"
        width: 800
        height: 600
        when: windowShown

        Component {
            id: appViewComponent
            AppView {}
        }

        SignalSpy {
            id: quitSpy
            signalName: "needToQuit"
        }

        property var view: null

        function cleanup() {
            var window = scene.Window.window
            if (window.visibility === Window.FullScreen)
                window.showNormal()
        }

        function init() {
            sceneFixture.reset()
            view = createTemporaryObject(appViewComponent, scene)
            verify(view)
            view.forceActiveFocus()
            quitSpy.target = controller
            quitSpy.clear()
        }

        function child(name) {
            var item = findChild(view, name)
            verify(item, name)
            return item
        }

        function test_escapeTwiceQuits() {
            var banner = child("escCheck")
            verify(!banner.visible)
            keyClick(Qt.Key_Escape)
            verify(banner.visible)
            compare(quitSpy.count, 0)
            keyClick(Qt.Key_Escape)
            compare(quitSpy.count, 1)
        }

        function test_keyBetweenEscapesOnlyDismissesBanner_data() {
            return [
                { tag: "Up", key: Qt.Key_Up },
                { tag: "Right", key: Qt.Key_Right },
                { tag: "plus", key: Qt.Key_Plus },
                { tag: "P", key: Qt.Key_P },
                { tag: "letter", key: Qt.Key_A },
            ]
        }

        function test_keyBetweenEscapesOnlyDismissesBanner(data) {
            var window = view.Window.window
            var before = [listModel.rowHeight, controller.fontRatio, controller.speed,
                          window.visibility]
            keyClick(Qt.Key_Escape)
            keyClick(data.key)
            verify(!child("escCheck").visible)
            verify(!child("configPanel").visible)
            verify(!child("toaster").visible)
            compare([listModel.rowHeight, controller.fontRatio, controller.speed,
                     window.visibility], before)
            // The banner is gone: the next Escape shows it again, it does not quit.
            keyClick(Qt.Key_Escape)
            compare(quitSpy.count, 0)
            verify(child("escCheck").visible)
        }

        function test_arrowsAndSpeedKeys_data() {
            return [
                { tag: "Up: smaller rows", key: Qt.Key_Up, read: function() { return listModel.rowHeight }, sign: -1 },
                { tag: "Down: taller rows", key: Qt.Key_Down, read: function() { return listModel.rowHeight }, sign: 1 },
                { tag: "Left: smaller text", key: Qt.Key_Left, read: function() { return controller.fontRatio }, sign: -1 },
                { tag: "Right: larger text", key: Qt.Key_Right, read: function() { return controller.fontRatio }, sign: 1 },
                { tag: "plus: shorter step", key: Qt.Key_Plus, read: function() { return controller.speed }, sign: -1 },
                { tag: "minus: longer step", key: Qt.Key_Minus, read: function() { return controller.speed }, sign: 1 },
                { tag: "shifted plus", key: Qt.Key_Plus, modifiers: Qt.ShiftModifier, read: function() { return controller.speed }, sign: -1 },
                { tag: "plus's key without Shift", key: Qt.Key_Equal, read: function() { return controller.speed }, sign: -1 },
                { tag: "minus's key with Shift", key: Qt.Key_Underscore, modifiers: Qt.ShiftModifier, read: function() { return controller.speed }, sign: 1 },
                { tag: "keypad plus", key: Qt.Key_Plus, modifiers: Qt.KeypadModifier, read: function() { return controller.speed }, sign: -1 },
                { tag: "keypad minus", key: Qt.Key_Minus, modifiers: Qt.KeypadModifier, read: function() { return controller.speed }, sign: 1 },
            ]
        }

        // Shift goes down alone before the key it changes, as on a keyboard.
        function test_arrowsAndSpeedKeys(data) {
            var before = data.read()
            var modifiers = data.modifiers === undefined ? Qt.NoModifier : data.modifiers
            if (modifiers & Qt.ShiftModifier)
                keyPress(Qt.Key_Shift, modifiers)
            keyClick(data.key, modifiers)
            if (modifiers & Qt.ShiftModifier)
                keyRelease(Qt.Key_Shift, modifiers)
            verify((data.read() - before) * data.sign > 0,
                   "before " + before + " after " + data.read())
            verify(!child("configPanel").visible)
        }

        // A modifier pressed alone neither opens the panel nor dismisses the
        // quit banner.
        function test_modifierAloneDoesNothing_data() {
            return [
                { tag: "Shift", key: Qt.Key_Shift },
                { tag: "Control", key: Qt.Key_Control },
                { tag: "Alt", key: Qt.Key_Alt },
                { tag: "Meta", key: Qt.Key_Meta },
                { tag: "Caps Lock", key: Qt.Key_CapsLock },
                { tag: "Num Lock", key: Qt.Key_NumLock },
            ]
        }

        function test_modifierAloneDoesNothing(data) {
            var before = [listModel.rowHeight, controller.fontRatio, controller.speed]
            keyClick(data.key)
            verify(!child("configPanel").visible)
            compare([listModel.rowHeight, controller.fontRatio, controller.speed], before)
            keyClick(Qt.Key_Escape)
            keyClick(data.key)
            verify(child("escCheck").visible)
            keyClick(Qt.Key_Escape)
            compare(quitSpy.count, 1)
        }

        function test_pTogglesFullScreen() {
            var window = view.Window.window
            verify(window.visibility !== Window.FullScreen)
            keyClick(Qt.Key_P)
            tryCompare(window, "visibility", Window.FullScreen)
            // Remembered for the next run.
            compare(controller.fullScreen, true)
            keyClick(Qt.Key_P)
            tryVerify(function() { return window.visibility !== Window.FullScreen })
            compare(controller.fullScreen, false)
        }

        function test_unmappedKeyTogglesPanel_data() {
            return [
                { tag: "letter", key: Qt.Key_X },
                { tag: "digit", key: Qt.Key_5 },
                { tag: "space", key: Qt.Key_Space },
            ]
        }

        function test_unmappedKeyTogglesPanel(data) {
            var panel = child("configPanel")
            verify(!panel.visible)
            keyClick(data.key)
            verify(panel.visible)
            verify(panel.activeFocus)
            keyClick(Qt.Key_Escape) // the panel hides itself
            verify(!panel.visible)
            verify(view.activeFocus)
            verify(!child("escCheck").visible)
            keyClick(data.key)
            verify(panel.visible)
            view.toggleConfigPanel()
            verify(!panel.visible)
            verify(!panel.activeFocus)
            verify(view.activeFocus)
        }

        function test_clickTogglesPanel() {
            var panel = child("configPanel")
            mouseClick(view, view.width - 10, 10)
            verify(panel.visible)
            verify(panel.activeFocus)
            mouseClick(view, view.width - 10, 10)
            verify(!panel.visible)
        }

        // The operator reads rows per 100 seconds, rounded, from the default
        // step of 700 ms moved by one key press.
        function test_speedToastShowsFigure_data() {
            return [
                { tag: "minus: 710 ms a row", key: Qt.Key_Minus, speed: 710, figure: 141 },
                { tag: "plus: 690 ms a row", key: Qt.Key_Plus, speed: 690, figure: 145 },
            ]
        }

        function test_speedToastShowsFigure(data) {
            var toaster = child("toaster")
            verify(!toaster.visible) // none while the scene was built
            keyClick(data.key)
            compare(controller.speed, data.speed)
            verify(toaster.visible)
            compare(toaster.text, "Vitesse: " + data.figure)
        }

        function test_speedToastStopsAtTheBounds_data() {
            return [
                { tag: "fastest", key: Qt.Key_Plus, figure: 1000 },
                { tag: "slowest", key: Qt.Key_Minus, figure: 50 },
            ]
        }

        function test_speedToastStopsAtTheBounds(data) {
            var toaster = child("toaster")
            var speed = -1
            for (var presses = 0; presses < 1000 && speed !== controller.speed; ++presses) {
                speed = controller.speed
                keyClick(data.key)
            }
            compare(toaster.text, "Vitesse: " + data.figure)
            tryCompare(toaster, "visible", false)
            keyClick(data.key)
            verify(!toaster.visible)
        }

        function test_overlaysFollowTheirTexts() {
            var subtitle = child("subtitleHeader")
            var messageBox = child("messageBox")
            controller.connected()
            verify(!messageBox.visible)
            controller.disconnected("Serveur perdu")
            verify(messageBox.visible)
            compare(messageBox.width, 320)

            verify(sceneFixture.loadDocument("sample"))
            listModel.setCurrentRowIndex(0) // a category heading follows the top row
            verify(listModel.subtitle !== "")
            verify(subtitle.visible)
            compare(subtitle.text, listModel.subtitle)
            compare(subtitle.height, listModel.rowHeight)
        }

        // A list short enough to stand still shows every archer below the
        // header and the band under it, even after a ranking left a category
        // in that band.
        function test_standingListHidesNoRow_data() {
            return [
                { tag: "six archers on their targets", document: "positions-six.json",
                  rows: ["positionRow"], count: 6 },
                { tag: "one target of matches", document: "matches-one-target.json",
                  rows: ["titleRow", "matchRow"], count: 3 },
            ]
        }

        function test_standingListHidesNoRow(data) {
            verify(sceneFixture.loadDocument("sample"))
            listModel.setCurrentRowIndex(0)
            verify(listModel.subtitle !== "")

            verify(sceneFixture.loadDocument(data.document))
            tryCompare(listModel, "scroll", false)
            var list = child("scrollingList")
            var covered = child("header").height
            var subtitle = child("subtitleHeader")
            if (subtitle.visible)
                covered += subtitle.height
            var shown = 0
            list.forceLayout()
            var loaders = list.contentItem.children
            for (var i = 0; i < loaders.length; ++i) {
                var row = loaders[i].item
                if (!row || data.rows.indexOf(row.objectName) < 0)
                    continue
                ++shown
                var top = row.mapToItem(view, 0, 0).y
                verify(top >= covered, row.objectName + " at " + top + " under " + covered)
                verify(top + row.height <= view.height)
            }
            compare(shown, data.count)
        }

        function test_listReportsItsHeight() {
            // The list fills the 600-pixel view; the sample's rows do not fit at
            // the default row height, and do when the view is tall enough.
            verify(sceneFixture.loadDocument("sample"))
            tryCompare(listModel, "scroll", true)
            view.anchors.fill = undefined
            view.height = 5000
            tryCompare(listModel, "scroll", false)
        }
    }
}
