import QtQuick 2.4
import QtTest 1.2

PanelTestCase {
    name: "Navigation"

    // One row per cell of the navigation table: the focused control, the
    // arrow pressed, the control that must end with the focus and the tab
    // that must be highlighted. A key that leaves the page lands on the
    // other page's first control.
    function test_arrow_data() {
        var cells = [
            ["helpPanel", "Up", "helpPanel", 0],
            ["helpPanel", "Down", "speedMinus", 1],
            ["helpPanel", "Left", "helpPanel", 0],
            ["helpPanel", "Right", "helpPanel", 0],
            ["speedMinus", "Up", "helpPanel", 0],
            ["speedMinus", "Down", "heightMinus", 1],
            ["speedMinus", "Left", "speedMinus", 1],
            ["speedMinus", "Right", "speedPlus", 1],
            ["speedPlus", "Up", "helpPanel", 0],
            ["speedPlus", "Down", "heightPlus", 1],
            ["speedPlus", "Left", "speedMinus", 1],
            ["speedPlus", "Right", "speedPlus", 1],
            ["heightMinus", "Up", "speedMinus", 1],
            ["heightMinus", "Down", "fontMinus", 1],
            ["heightMinus", "Left", "heightMinus", 1],
            ["heightMinus", "Right", "heightPlus", 1],
            ["heightPlus", "Up", "speedPlus", 1],
            ["heightPlus", "Down", "fontPlus", 1],
            ["heightPlus", "Left", "heightMinus", 1],
            ["heightPlus", "Right", "heightPlus", 1],
            ["fontMinus", "Up", "heightMinus", 1],
            ["fontMinus", "Down", "marginMinus", 1],
            ["fontMinus", "Left", "fontMinus", 1],
            ["fontMinus", "Right", "fontPlus", 1],
            ["fontPlus", "Up", "heightPlus", 1],
            ["fontPlus", "Down", "marginPlus", 1],
            ["fontPlus", "Left", "fontMinus", 1],
            ["fontPlus", "Right", "fontPlus", 1],
            ["marginMinus", "Up", "fontMinus", 1],
            ["marginMinus", "Down", "highlightMinus", 1],
            ["marginMinus", "Left", "marginMinus", 1],
            ["marginMinus", "Right", "marginPlus", 1],
            ["marginPlus", "Up", "fontPlus", 1],
            ["marginPlus", "Down", "highlightPlus", 1],
            ["marginPlus", "Left", "marginMinus", 1],
            ["marginPlus", "Right", "marginPlus", 1],
            ["highlightMinus", "Up", "marginMinus", 1],
            ["highlightMinus", "Down", "columnsMinus", 1],
            ["highlightMinus", "Left", "highlightMinus", 1],
            ["highlightMinus", "Right", "highlightPlus", 1],
            ["highlightPlus", "Up", "marginPlus", 1],
            ["highlightPlus", "Down", "columnsPlus", 1],
            ["highlightPlus", "Left", "highlightMinus", 1],
            ["highlightPlus", "Right", "highlightPlus", 1],
            ["columnsMinus", "Up", "highlightMinus", 1],
            ["columnsMinus", "Down", "trendCheck", 1],
            ["columnsMinus", "Left", "columnsMinus", 1],
            ["columnsMinus", "Right", "columnsPlus", 1],
            ["columnsPlus", "Up", "highlightPlus", 1],
            ["columnsPlus", "Down", "positionCheck", 1],
            ["columnsPlus", "Left", "columnsMinus", 1],
            ["columnsPlus", "Right", "columnsPlus", 1],
            ["progressCheck", "Up", "columnsMinus", 1],
            ["progressCheck", "Down", "headingsCheck", 1],
            ["progressCheck", "Left", "headingsCheck", 1],
            ["progressCheck", "Right", "trendCheck", 1],
            ["trendCheck", "Up", "columnsMinus", 1],
            ["trendCheck", "Down", "headingsCheck", 1],
            ["trendCheck", "Left", "progressCheck", 1],
            ["trendCheck", "Right", "positionCheck", 1],
            ["positionCheck", "Up", "columnsPlus", 1],
            ["positionCheck", "Down", "headingsCheck", 1],
            ["positionCheck", "Left", "trendCheck", 1],
            ["positionCheck", "Right", "clubCheck", 1],
            ["clubCheck", "Up", "columnsPlus", 1],
            ["clubCheck", "Down", "headingsCheck", 1],
            ["clubCheck", "Left", "positionCheck", 1],
            ["clubCheck", "Right", "headingsCheck", 1],
            ["headingsCheck", "Up", "progressCheck", 1],
            ["headingsCheck", "Down", "marqueeCheckbox", 2],
            ["headingsCheck", "Left", "clubCheck", 1],
            ["headingsCheck", "Right", "progressCheck", 1],
            ["marqueeCheckbox", "Up", "speedMinus", 1],
            ["marqueeCheckbox", "Down", "textInput", 2],
            ["marqueeCheckbox", "Left", "marqueeCheckbox", 2],
            ["marqueeCheckbox", "Right", "marqueeCheckbox", 2],
            ["textInput", "Up", "marqueeCheckbox", 2],
            ["textInput", "Down", "advertCheckbox", 3],
            ["advertCheckbox", "Up", "marqueeCheckbox", 2],
            ["advertCheckbox", "Down", "adHeightMinus", 3],
            ["advertCheckbox", "Left", "advertCheckbox", 3],
            ["advertCheckbox", "Right", "advertCheckbox", 3],
            ["adHeightMinus", "Up", "advertCheckbox", 3],
            ["adHeightMinus", "Down", "chooseButton", 3],
            ["adHeightMinus", "Left", "adHeightMinus", 3],
            ["adHeightMinus", "Right", "adHeightPlus", 3],
            ["adHeightPlus", "Up", "advertCheckbox", 3],
            ["adHeightPlus", "Down", "chooseButton", 3],
            ["adHeightPlus", "Left", "adHeightMinus", 3],
            ["adHeightPlus", "Right", "adHeightPlus", 3],
            ["chooseButton", "Up", "adHeightPlus", 3],
            ["chooseButton", "Down", "devicePanel", 4],
            ["chooseButton", "Left", "chooseButton", 3],
            ["chooseButton", "Right", "chooseButton", 3],
            ["devicePanel", "Up", "advertCheckbox", 3],
            ["devicePanel", "Down", "devicePanel", 4],
            ["devicePanel", "Left", "devicePanel", 4],
            ["devicePanel", "Right", "devicePanel", 4]
        ]
        return cells.map(function (cell) {
            return { tag: cell[0] + " " + cell[1], start: cell[0], key: cell[1],
                     expected: cell[2], tab: cell[3] }
        })
    }

    function test_arrow(data) {
        focusControl(data.start)
        keyClick(Qt["Key_" + data.key])
        verify(control(data.expected).activeFocus,
               data.expected + " should have the focus")
        compare(currentTab(), data.tab)
        waitForPage(data.tab)
        // Arrows never reach the app view while the panel has the focus:
        // there they would change the row height or the font.
        verifyNothingLeaked()
        compare(listModel.rowHeight, 30)
        compare(controller.fontRatio, 90)
    }

    // In the text field Left and Right move the cursor; only at either end
    // do they fall through to the panel, which swallows them.
    function test_textFieldArrows_data() {
        return [
            { tag: "left in the middle", cursor: 2, key: Qt.Key_Left, cursorAfter: 1 },
            { tag: "right in the middle", cursor: 2, key: Qt.Key_Right, cursorAfter: 3 },
            { tag: "left at the start", cursor: 0, key: Qt.Key_Left, cursorAfter: 0 },
            { tag: "right at the end", cursor: 4, key: Qt.Key_Right, cursorAfter: 4 }
        ]
    }

    function test_textFieldArrows(data) {
        controller.setMarquee("abcd")
        var field = focusControl("textInput")
        field.cursorPosition = data.cursor
        keyClick(data.key)
        compare(field.cursorPosition, data.cursorAfter)
        verify(field.activeFocus)
        compare(field.text, "abcd")
        verifyNothingLeaked()
    }

    // Every control of the settings page, the last line of switches
    // included, lies wholly inside the page's height: nothing is cut by the
    // next page or the status line under the panel.
    function test_settingsPageFitsItsHeight() {
        var page = control("settingPanel")
        var controls = []
        function collect(item) {
            for (var i = 0; i < item.children.length; ++i) {
                var child = item.children[i]
                if (!child.visible)
                    continue
                if (child.objectName !== "" && child.height > 0)
                    controls.push(child)
                collect(child)
            }
        }
        collect(page)
        verify(findChild(page, "headingsCheck") !== null)
        verify(controls.length > 0)
        for (var c = 0; c < controls.length; ++c) {
            var top = controls[c].mapToItem(page, 0, 0).y
            verify(top >= 0 && top + controls[c].height <= page.height,
                   controls[c].objectName + " from " + top + " to "
                   + (top + controls[c].height) + ", the page " + page.height + " high")
        }
    }

    function test_downThroughEveryPageAndBack() {
        // Down from the first control of each page until the last page, then
        // Up back to the top; the highlighted tab follows every page move.
        var downs = [
            [Qt.Key_Down, "speedMinus", 1], [Qt.Key_Down, "heightMinus", 1],
            [Qt.Key_Down, "fontMinus", 1], [Qt.Key_Down, "marginMinus", 1],
            [Qt.Key_Down, "highlightMinus", 1], [Qt.Key_Down, "columnsMinus", 1],
            [Qt.Key_Down, "trendCheck", 1], [Qt.Key_Down, "headingsCheck", 1],
            [Qt.Key_Down, "marqueeCheckbox", 2], [Qt.Key_Down, "textInput", 2],
            [Qt.Key_Down, "advertCheckbox", 3], [Qt.Key_Down, "adHeightMinus", 3],
            [Qt.Key_Down, "chooseButton", 3], [Qt.Key_Down, "devicePanel", 4],
            [Qt.Key_Down, "devicePanel", 4], [Qt.Key_Up, "chooseButton", 3],
            [Qt.Key_Up, "adHeightPlus", 3], [Qt.Key_Up, "advertCheckbox", 3],
            [Qt.Key_Up, "textInput", 2], [Qt.Key_Up, "marqueeCheckbox", 2],
            [Qt.Key_Up, "headingsCheck", 1], [Qt.Key_Up, "progressCheck", 1],
            [Qt.Key_Up, "columnsMinus", 1],
            [Qt.Key_Up, "highlightMinus", 1],
            [Qt.Key_Up, "marginMinus", 1],
            [Qt.Key_Up, "fontMinus", 1],
            [Qt.Key_Up, "heightMinus", 1], [Qt.Key_Up, "speedMinus", 1],
            [Qt.Key_Up, "helpPanel", 0], [Qt.Key_Up, "helpPanel", 0]
        ]
        for (var i = 0; i < downs.length; ++i) {
            keyClick(downs[i][0])
            verify(control(downs[i][1]).activeFocus, "step " + i + ": " + downs[i][1])
            compare(currentTab(), downs[i][2], "step " + i)
        }
        waitForPage(0)
        verifyNothingLeaked()
    }

    function test_tabPressGivesThePageTheFocus() {
        mousePress(control("tab2"))
        verify(control("marqueeCheckbox").activeFocus)
        compare(currentTab(), 2)
        mouseRelease(control("tab2"))
        waitForPage(2)

        // Back to the help page with the mouse: Down must then leave it for
        // the settings page, as it would from the help page reached by keys.
        openPage(0)
        verify(control("helpPanel").activeFocus)
        compare(currentTab(), 0)
        keyClick(Qt.Key_Down)
        verify(control("speedMinus").activeFocus)
        compare(currentTab(), 1)
        waitForPage(1)
    }

    // The page slides: when the panel announces the move, the column has not
    // moved yet; it arrives later. Read at the announcement, not after the
    // key returns, when a busy machine may already have run the whole slide.
    function test_pageMoveIsAnimated() {
        var area = control("flickablePanel")
        var contentYAtMove = -1
        function record() {
            contentYAtMove = area.contentY
        }
        area.selectedIndex.connect(record)
        keyClick(Qt.Key_Down)
        area.selectedIndex.disconnect(record)
        compare(contentYAtMove, 0)
        waitForPage(1)
    }

    function test_eachPageKeepsItsFocusedControl() {
        openPage(1)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        verify(control("fontPlus").activeFocus)
        openPage(3)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        verify(control("chooseButton").activeFocus)

        // Back up through the marquee page to the settings page, then to the
        // advert page with the mouse.
        openPage(2)
        keyClick(Qt.Key_Up)
        verify(control("fontPlus").activeFocus)
        compare(currentTab(), 1)
        openPage(3)
        verify(control("chooseButton").activeFocus)
    }

    function test_hiddenPanelReturnsWhereTheOperatorLeftIt() {
        openPage(1)
        keyClick(Qt.Key_Down)
        verify(control("heightMinus").activeFocus)

        keyClick(Qt.Key_Escape)
        verify(!harness.panel.visible)
        verify(!harness.panel.activeFocus)
        verify(harness.activeFocus)
        verifyNothingLeaked()

        // The app view shows it again as it does for an unmapped key.
        harness.panel.visible = true
        harness.panel.forceActiveFocus()
        verify(control("heightMinus").activeFocus)
        compare(currentTab(), 1)
        compare(control("flickablePanel").contentY, control("flickablePanel").pageHeight)
    }

    function test_dragScrollsWithoutChangingTabOrFocus() {
        var area = control("flickablePanel")
        mouseDrag(area, 300, 250, 0, -200)
        tryVerify(function () { return area.contentY > 0 })
        tryVerify(function () { return !area.moving })
        compare(currentTab(), 0)
        verify(control("helpPanel").activeFocus)
        compare(harness.dialogOpenCount, 0)
    }
}
