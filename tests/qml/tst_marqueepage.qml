import QtQuick 2.4
import QtTest 1.2

PanelTestCase {
    name: "MarqueePage"

    // Each typed or deleted character reaches the header's text at once,
    // capitals included: Shift neither hides the panel nor loses the letter.
    function test_typingReachesTheMarqueeAtOnce() {
        controller.setMarquee("")
        var field = focusControl("textInput")
        compare(field.text, "")

        keyPress(Qt.Key_Shift)
        keyClick("F", Qt.ShiftModifier)
        keyRelease(Qt.Key_Shift, Qt.ShiftModifier)
        compare(controller.marquee, "F")
        keyClick("i")
        compare(controller.marquee, "Fi")
        keyClick("n")
        compare(controller.marquee, "Fin")
        keyClick(Qt.Key_Backspace)
        compare(controller.marquee, "Fi")
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Delete)
        compare(controller.marquee, "F")

        compare(field.text, controller.marquee)
        verify(field.activeFocus)
        verify(harness.panel.visible)
        verifyNothingLeaked()
    }

    function test_clearedMarqueeStaysEmpty() {
        var field = focusControl("textInput")
        field.selectAll()
        keyClick(Qt.Key_Backspace)
        compare(controller.marquee, "")
        compare(field.text, "")
    }

    function test_fieldBoxShowsTheFocus() {
        var field = focusControl("textInput")
        verify(Qt.colorEqual(field.parent.color, "steelblue"))
        keyClick(Qt.Key_Up)
        verify(Qt.colorEqual(field.parent.color, "darkslategray"))
    }

    // At the limit the remote page and the stored value share, typing stops
    // and the operator reads why, inside the page.
    function test_typingStopsAtTheLimit() {
        var almost = new Array(1000).join("x")
        controller.setMarquee(almost)
        var field = focusControl("textInput")
        var notice = control("marqueeLimit")
        verify(!notice.visible)

        field.cursorPosition = field.length
        keyClick("a")
        compare(controller.marquee, almost + "a")
        verify(notice.visible)
        compare(notice.text, "Message limité à 1000 caractères")
        keyClick("b")
        compare(controller.marquee, almost + "a")

        var page = control("marqueePanel")
        var bottom = notice.mapToItem(page, 0, notice.height).y
        verify(bottom <= page.height, "the notice ends at " + bottom + " in a page of " + page.height)
        keyClick(Qt.Key_Backspace)
        verify(!notice.visible)
        verifyNothingLeaked()
    }
}
