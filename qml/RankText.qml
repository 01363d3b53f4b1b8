import QtQuick 2.7
import "ScreenGrid.js" as ScreenGrid

// A rank: a number, perhaps followed by a tie marker ("996ex"). The rank box
// holds the list's longest rank; where it is narrowed, the rank is drawn
// smaller, down to the numbers' least size. When the whole rank does not fit
// even then, the marker goes first; the digits are never cut: they are drawn
// as small as the box needs.
RowText {
    id: rankText

    property string rank

    inkReference: ""
    readonly property string _digits: rank.replace(/[^0-9]+$/, "")
    readonly property int _least: ScreenGrid.numberLeastSize(rowPixelSize)
    readonly property bool _wholeFits: leastSize.advanceWidth <= width - leftPadding - rightPadding

    text: _wholeFits || _digits === "" ? rank : _digits
    // Fitted even in a column drawn at one size, whose size is then the
    // largest it takes: the digits are never cut.
    fontSizeMode: Text.HorizontalFit
    minimumPixelSize: _wholeFits || _digits === "" ? _least : 1

    TextMetrics {
        id: leastSize
        font.family: rankText.font.family
        font.pixelSize: rankText._least
        text: rankText.rank
    }
}
