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

    RowText {
        id: movingText
        objectName: "movingText"
        height: parent.height
        fit: false
        elide: Text.ElideNone
        horizontalAlignment: Text.AlignLeft
        fontRatio: marquee.fontRatio
        color: "black"
        text: marquee.processedText
    }

    // Never seen: tells by its elision whether the message fits.
    RowText {
        id: measuringText
        width: marquee.width
        height: parent.height
        visible: false
        fit: false
        horizontalAlignment: Text.AlignLeft
        fontRatio: marquee.fontRatio
        color: "red"
        text: marquee.marqueeText

        onFontChanged: marquee.checkIfScrollNeeded()
        onTextChanged: marquee.checkIfScrollNeeded()
        onWidthChanged: marquee.checkIfScrollNeeded()
        onTruncatedChanged: marquee.checkIfScrollNeeded()
    }

    NumberAnimation {
        id: scrollAnimation
        objectName: "scrollAnimation"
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
