import QtQuick 2.7

// The white band along the top: the title, then the operator's message.
Rectangle {
    id: header

    property alias titleText: title.text
    property alias marqueeText: marquee.marqueeText
    property int fontRatio: 90
    property alias marqueeVisible: marquee.visible

    anchors.top: parent.top
    anchors.left: parent.left
    anchors.right: parent.right
    height: 30
    color: "white"

    Text {
        id: title
        objectName: "title"
        x: 10
        height: parent.height
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Math.max(1, Math.round(header.height * header.fontRatio * 0.8 / 100))
        color: "black"
        textFormat: Text.PlainText
    }

    Marquee {
        id: marquee
        objectName: "marquee"
        anchors.left: title.right
        anchors.leftMargin: 50
        anchors.right: parent.right
        height: parent.height
        speed: 150
        fontRatio: Math.round(0.65 * header.fontRatio)
    }
}
