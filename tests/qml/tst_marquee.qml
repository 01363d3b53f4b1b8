import QtQuick 2.7
import QtTest 1.2
import "qrc:/qml"

// The marquee's fit test and its seamless loop, alone and in the header.
Item {
    id: scene
    width: 800
    height: 600

    // Measures texts at the marquee's font size.
    Text {
        id: ruler
        visible: false
        textFormat: Text.PlainText
    }

    TestCase {
        name: "Marquee"
        when: windowShown

        Component {
            id: marqueeComponent
            Marquee {
                height: 40
                fontRatio: 50
            }
        }

        Component {
            id: headerComponent
            // As on a 1080p screen with the default rows.
            Header {
                height: 30
                fontRatio: 90
                titleText: "Volée 3"
            }
        }

        readonly property string message: "Retrouvez les résultats en direct"

        function widthOf(text, pixelSize) {
            ruler.font.pixelSize = pixelSize
            ruler.text = text
            return ruler.implicitWidth
        }

        function createMarquee(width, text) {
            var marquee = createTemporaryObject(marqueeComponent, scene,
                                                { width: width, marqueeText: text })
            verify(marquee)
            return marquee
        }

        function verifyStanding(marquee, text) {
            compare(marquee.processedText, text)
            verify(!marquee.scrolling)
            compare(findChild(marquee, "movingText").x, 0)
        }

        function verifyScrolling(marquee, text) {
            compare(marquee.processedText, text + " --- " + text + " --- ")
            verify(marquee.scrolling)
        }

        function test_fitTestAtTheEdge_data() {
            return [
                { tag: "fits", margin: 2, scrolls: false },
                { tag: "two pixels short", margin: -2, scrolls: true },
                { tag: "far too wide", margin: -300, scrolls: true },
            ]
        }

        function test_fitTestAtTheEdge(data) {
            var needed = Math.ceil(widthOf(message, 20))
            var marquee = createMarquee(needed + data.margin, message)
            if (data.scrolls)
                verifyScrolling(marquee, message)
            else
                verifyStanding(marquee, message)
        }

        function test_emptyMessageDrawsNothing() {
            var marquee = createMarquee(50, "")
            verifyStanding(marquee, "")
        }

        function test_changesMoveBetweenStandingAndScrolling() {
            var marquee = createMarquee(Math.ceil(widthOf(message, 20)) + 2, message)
            verifyStanding(marquee, message)

            marquee.fontRatio = 60 // larger text no longer fits
            verifyScrolling(marquee, message)
            marquee.fontRatio = 50
            verifyStanding(marquee, message)

            marquee.width = 100 // narrower
            verifyScrolling(marquee, message)
            tryVerify(function() { return findChild(marquee, "movingText").x < 0 })
            marquee.width = 2000
            verifyStanding(marquee, message)

            marquee.marqueeText = new Array(11).join(message)
            verifyScrolling(marquee, marquee.marqueeText)
            marquee.marqueeText = "court"
            verifyStanding(marquee, "court")
        }

        // One pass moves the text by one copy of the message and its
        // separator, so the restart shows the same picture.
        function test_loopIsSeamless() {
            var marquee = createMarquee(100, message)
            var moving = findChild(marquee, "movingText")
            var animation = findChild(marquee, "scrollAnimation")
            compare(animation.from, 0)
            compare(animation.to, -moving.width / 2)
            fuzzyCompare(moving.width / 2, widthOf(message + " --- ", 20), 1)
            verify(animation.loops < 0) // Animation.Infinite
            fuzzyCompare(animation.duration, moving.width * 1000 / 100, 1)
            tryVerify(function() { return moving.x < -5 })
            verify(moving.x >= -moving.width / 2)
        }

        // A long title is elided where it would leave the marquee less than a
        // third of the band; a shorter one keeps its whole width.
        function test_titleLeavesTheMarqueeAThird_data() {
            return [
                { tag: "short", title: "Volée 3", elided: false },
                { tag: "long", title: new Array(12).join("DEPART 2 - Samedi après-midi "), elided: true },
            ]
        }

        function test_titleLeavesTheMarqueeAThird(data) {
            var header = createTemporaryObject(headerComponent, scene,
                                               { titleText: data.title, marqueeText: message })
            var title = findChild(header, "title")
            var marquee = findChild(header, "marquee")
            verify(marquee.width >= header.width / 3)
            compare(marquee.x, title.x + title.width + 50)
            compare(title.truncated, data.elided)
            if (!data.elided)
                compare(title.width, title.implicitWidth)
            verify(title.paintedWidth <= title.width)
        }

        function test_headerMarquee() {
            var header = createTemporaryObject(headerComponent, scene,
                                               { marqueeText: message + message + message + message })
            var title = findChild(header, "title")
            var marquee = findChild(header, "marquee")
            compare(header.width, scene.width)
            compare(title.x, 10)
            compare(title.font.pixelSize, Math.round(30 * 90 * 0.8 / 100))
            compare(marquee.x, title.x + title.width + 50)
            compare(marquee.x + marquee.width, header.width)
            compare(marquee.fontRatio, Math.round(0.65 * 90))
            verify(marquee.scrolling)
            // 75 pixels per second: half the drawn text in one pass.
            var animation = findChild(marquee, "scrollAnimation")
            fuzzyCompare((-animation.to) / (animation.duration / 1000), 75, 0.5)

            header.marqueeVisible = false
            verify(!marquee.visible)
            verify(title.visible)
            verify(marquee.scrolling)
        }

        // On a 4K screen the header is twice as high: its margins and the
        // marquee's pace double with it, so the picture reads the same.
        function test_headerFollowsItsHeight() {
            var text = message + message + message + message
            var low = createTemporaryObject(headerComponent, scene, { marqueeText: text })
            var high = createTemporaryObject(headerComponent, scene, { marqueeText: text, height: 60 })
            var lowTitle = findChild(low, "title")
            var highTitle = findChild(high, "title")
            compare(highTitle.x, 2 * lowTitle.x)
            compare(findChild(high, "marquee").x - highTitle.x - highTitle.width,
                    2 * (findChild(low, "marquee").x - lowTitle.x - lowTitle.width))
            compare(findChild(high, "marquee").speed, 2 * findChild(low, "marquee").speed)
        }

        // Without the marquee, a long title takes the whole band before it
        // is elided, and says so with "…".
        function test_titleTakesTheBandWithoutTheMarquee() {
            var longTitle = new Array(12).join("DEPART 2 - Samedi après-midi ")
            var header = createTemporaryObject(headerComponent, scene,
                                               { titleText: longTitle, marqueeText: message })
            var title = findChild(header, "title")
            var withMarquee = title.width
            header.marqueeVisible = false
            verify(title.width > withMarquee)
            compare(title.x + title.width, header.width - title.x)
            verify(title.truncated)
            verify(title.paintedWidth <= title.width)
        }
    }
}
