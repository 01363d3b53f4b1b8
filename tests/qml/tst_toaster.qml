import QtQuick 2.7
import QtTest 1.2
import "qrc:/qml"

// The toast: shown at once, fading after 200 ms, gone after 400 ms; quick
// successive toasts share one band and one fade.
Item {
    id: scene
    width: 800
    height: 600

    TestCase {
        name: "Toaster"
        when: windowShown

        Component {
            id: toasterComponent
            Toaster {}
        }

        SignalSpy {
            id: holdSpy
            signalName: "runningChanged"
        }

        SignalSpy {
            id: fadeSpy
            signalName: "started"
        }

        property var toaster: null
        property var holdTimer: null
        property var fade: null

        function init() {
            toaster = createTemporaryObject(toasterComponent, scene)
            holdTimer = findChild(toaster, "holdTimer")
            fade = findChild(toaster, "fade")
            verify(holdTimer && fade)
            holdSpy.target = holdTimer
            holdSpy.clear()
            fadeSpy.target = fade
            fadeSpy.clear()
        }

        function test_toastShowsThenFadesAway() {
            verify(!toaster.visible)
            toaster.toast("Vitesse: 143")
            verify(toaster.visible)
            compare(toaster.opacity, 1)
            compare(toaster.text, "Vitesse: 143")
            compare(toaster.height, findChild(toaster, "toastText").height + 20)
            compare(toaster.y + toaster.height, scene.height / 2)
            tryCompare(toaster, "visible", false)
            compare(fadeSpy.count, 1)
            compare(toaster.opacity, 1)
        }

        function test_quickToastsShareOneFade() {
            toaster.toast("a")
            toaster.toast("b")
            toaster.toast("c")
            compare(toaster.text, "c")
            // The hold started with the first toast and was not started again.
            compare(holdSpy.count, 1)
            tryCompare(toaster, "visible", false)
            compare(holdSpy.count, 2) // one start, one expiry
            compare(fadeSpy.count, 1)
        }

        function test_toastDuringFadeStartsOver() {
            // A long fade, so that a busy machine cannot let it end unseen.
            fade.duration = 10000
            toaster.toast("a")
            tryVerify(function() { return fade.running && toaster.opacity < 1 })
            toaster.toast("b")
            verify(!fade.running)
            verify(toaster.visible)
            compare(toaster.opacity, 1)
            compare(toaster.text, "b")
            verify(holdTimer.running)
            fade.duration = 200
            tryCompare(toaster, "visible", false)
            compare(fadeSpy.count, 2)
            compare(toaster.opacity, 1)
        }
    }
}
