import QtQuick 2.7

// The category passing under the header.
Rectangle {
    id: subtitle

    property alias text: label.documentText
    property int fontRatio: 80

    color: "white"

    // From the top of the band; a text taller or wider than the band is
    // drawn smaller, so that it stays whole inside it.
    RowText {
        id: label
        objectName: "subtitleText"
        anchors.fill: parent
        fontSizeMode: Text.Fit
        keepInkInside: false
        verticalAlignment: Text.AlignTop
        fontRatio: subtitle.fontRatio
        color: "black"
    }
}
