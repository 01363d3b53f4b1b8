import QtQuick 2.7
import "ScreenGrid.js" as ScreenGrid

// The white band along the top: the title, then the operator's message.
Rectangle {
    id: header

    property alias titleText: title.documentText
    property alias marqueeText: marquee.marqueeText
    property int fontRatio: 90
    property alias marqueeVisible: marquee.visible

    anchors.top: parent.top
    anchors.left: parent.left
    anchors.right: parent.right
    height: 30
    color: "white"

    // As wide as its text, but never so wide that the marquee would get less
    // than a third of the band: a longer title is elided. Without the
    // marquee it may take the whole band.
    RowText {
        id: title
        objectName: "title"
        x: ScreenGrid.titleIndent(header.height)
        width: Math.min(implicitWidth, Math.max(0, marquee.visible
                                                   ? Math.floor(header.width * 2 / 3) - x - marquee.anchors.leftMargin
                                                   : header.width - 2 * x))
        height: parent.height
        fit: false
        horizontalAlignment: Text.AlignLeft
        fontRatio: header.fontRatio * 0.8
        color: "black"
    }

    Marquee {
        id: marquee
        objectName: "marquee"
        anchors.left: title.right
        anchors.leftMargin: ScreenGrid.marqueeGap(header.height)
        anchors.right: parent.right
        height: parent.height
        speed: ScreenGrid.marqueeSpeed(header.height)
        fontRatio: Math.round(0.65 * header.fontRatio)
    }
}
