import QtQuick 2.7

// A category heading or a title line.
Rectangle {
    id: titleItem

    property int fontRatio: 90
    property string name

    color: "white"

    RowText {
        objectName: "titleText"
        // In line with the names of the ranking rows.
        x: Math.round(1.4 * titleItem.height)
        width: parent.width - x
        height: parent.height
        fit: false
        // Runs to the right edge, not elided.
        elide: Text.ElideNone
        horizontalAlignment: Text.AlignLeft
        fontRatio: titleItem.fontRatio
        color: "black"
        documentText: titleItem.name
    }
}
