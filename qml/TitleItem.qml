import QtQuick 2.7
import "ScreenGrid.js" as ScreenGrid

// A category heading or a title line.
Rectangle {
    id: titleItem

    property int fontRatio: 90
    property string name

    color: "white"

    RowText {
        objectName: "titleText"
        // In line with the names of the ranking rows.
        x: ScreenGrid.cell(ScreenGrid.rankBox, titleItem.height)
        width: parent.width - x
        height: parent.height
        fit: false
        horizontalAlignment: Text.AlignLeft
        fontRatio: titleItem.fontRatio
        color: "black"
        documentText: titleItem.name
    }
}
