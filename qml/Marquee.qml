import QtQuick 2.7

// The operator's message. It stands still while it fits; otherwise it is drawn
// twice and slides left by one copy per pass, so the loop shows no jump.
Item {
    id: marquee

    property int fontRatio: 90
    property int speed: 100
    property string marqueeText: "Default QML text for marquee"
    property string processedText: marqueeText + " --- " + marqueeText + " --- "
    readonly property bool scrolling: scrollAnimation.running
    readonly property alias _scrollAnimation: scrollAnimation

    readonly property int _pixelSize: Math.max(1, Math.round(height * fontRatio / 100))

    clip: true

    function checkIfScrollNeeded() {
        if (marqueeText === "" || !measuringText.truncated) {
            processedText = marqueeText
            scrollAnimation.stop()
            movingText.x = 0
        } else {
            processedText = marqueeText + " --- " + marqueeText + " --- "
            scrollAnimation.restart()
        }
    }

    Text {
        id: movingText
        objectName: "movingText"
        height: parent.height
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        font.pixelSize: marquee._pixelSize
        color: "black"
        textFormat: Text.PlainText
        text: marquee.processedText
    }

    // Never seen: tells by its elision whether the message fits.
    Text {
        id: measuringText
        width: marquee.width
        height: parent.height
        visible: false
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
        font.pixelSize: marquee._pixelSize
        color: "red"
        textFormat: Text.PlainText
        text: marquee.marqueeText

        onFontChanged: marquee.checkIfScrollNeeded()
        onTextChanged: marquee.checkIfScrollNeeded()
        onWidthChanged: marquee.checkIfScrollNeeded()
        onTruncatedChanged: marquee.checkIfScrollNeeded()
    }

    NumberAnimation {
        id: scrollAnimation
        target: movingText
        property: "x"
        from: 0
        // Half the drawn text is one copy of the message with its separator.
        to: -movingText.width / 2
        duration: Math.round(movingText.width * 1000 / marquee.speed)
        loops: Animation.Infinite
    }

    Component.onCompleted: checkIfScrollNeeded()
}
