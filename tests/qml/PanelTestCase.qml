import QtQuick 2.4
import QtTest 1.2

// Each test gets a fresh panel, with the focus, on a fresh controller and
// list model with default settings.
TestCase {
    id: panelTest

    property var harness: null

    function init() {
        sceneFixture.reset()
        harness = createTemporaryObject(harnessComponent, panelTest)
        verify(harness !== null, "the panel could not be created")
        harness.forceActiveFocus()
        harness.panel.forceActiveFocus()
        verify(control("helpPanel").activeFocus)
    }

    function control(name) {
        var found = findChild(harness, name)
        verify(found !== null, "no control named " + name)
        return found
    }

    function currentTab() {
        return control("tabSelector").currentIndex
    }

    function waitForPage(index) {
        tryCompare(control("flickablePanel"), "contentY", index * control("flickablePanel").pageHeight)
    }

    // As the operator does it: a press on the page's tab.
    function openPage(index) {
        mousePress(control("tab" + index))
        mouseRelease(control("tab" + index))
        waitForPage(index)
    }

    function pageOf(name) {
        var pages = ["helpPanel", "settingPanel", "marqueePanel", "advertPanel", "devicePanel"]
        for (var i = 0; i < pages.length; ++i) {
            if (name === pages[i] || findChild(control(pages[i]), name) !== null)
                return i
        }
        fail("no page holds " + name)
    }

    // Opens the page that holds the control and gives the control the focus.
    function focusControl(name) {
        openPage(pageOf(name))
        var item = control(name)
        item.forceActiveFocus()
        verify(item.activeFocus)
        return item
    }

    function verifyNothingLeaked() {
        compare(harness.leakedKeys, [])
    }

    name: "ConfigPanel"
    when: windowShown
    visible: true
    width: 800
    height: 420

    Component {
        id: harnessComponent
        PanelHarness {}
    }
}
