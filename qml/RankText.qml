import QtQuick 2.7

// A rank: a number, perhaps followed by a tie marker ("996ex"). When the
// whole rank does not fit its box even at half size, the marker goes first;
// the digits are never cut: they are drawn as small as the box needs.
RowText {
    id: rankText

    property string rank

    inkReference: ""
    readonly property string _digits: rank.replace(/[^0-9]+$/, "")
    readonly property int _half: Math.max(1, Math.ceil(rowPixelSize / 2))
    readonly property bool _wholeFits: halfSize.advanceWidth <= width - leftPadding - rightPadding

    text: _wholeFits || _digits === "" ? rank : _digits
    // Fitted even in a column drawn at one size, whose size is then the
    // largest it takes: the digits are never cut.
    fontSizeMode: Text.HorizontalFit
    minimumPixelSize: _wholeFits || _digits === "" ? _half : 1

    TextMetrics {
        id: halfSize
        font.family: rankText.font.family
        font.pixelSize: rankText._half
        text: rankText.rank
    }
}
