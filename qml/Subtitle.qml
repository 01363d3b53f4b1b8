import QtQuick 2.7

// The category passing under the header, fitted to its band as every row
// text is: smaller where it is too wide, down to half the size, then elided,
// its glyphs kept inside the band.
Rectangle {
    id: subtitle

    property alias text: label.documentText
    property int fontRatio: 80

    color: "white"

    RowText {
        id: label
        objectName: "subtitleText"
        anchors.fill: parent
        fontRatio: subtitle.fontRatio
        color: "black"
    }
}
