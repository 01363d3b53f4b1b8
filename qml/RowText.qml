import QtQuick 2.7

// A text of a row, the header or the subtitle band. Its size is the row
// height times the font ratio (a percentage), in whole pixels and at least 1.
//
// In a cell of fixed width (`fit`, the default) a text too wide for the cell
// is drawn just small enough to fit, never below half that size, and only
// then elided; a gap on each side that faces a neighbour keeps it visibly off
// the next cell. Names and clubs set `fit` to false: they keep their size and
// are elided.
//
// A text that comes from a results document goes in `documentText`: it is
// isolated from the rest of the line, so that it starts where its column
// starts whatever its writing direction and a directional override inside it
// cannot reorder anything outside it. `lead` goes before it, outside the
// isolation.
Text {
    id: rowText

    property real rowHeight: height
    property real fontRatio: 90
    property bool fit: true
    property string lead
    property string documentText

    readonly property int rowPixelSize: Math.max(1, Math.round(rowHeight * fontRatio / 100))
    readonly property int _gap: fit ? Math.max(1, Math.round(rowHeight / 30)) : 0

    // First strong isolate ... pop directional isolate.
    text: lead + "\u2068" + documentText + "\u2069"
    textFormat: Text.PlainText
    font.pixelSize: rowPixelSize
    fontSizeMode: fit ? Text.HorizontalFit : Text.FixedSize
    minimumPixelSize: Math.max(1, Math.ceil(rowPixelSize / 2))
    elide: Text.ElideRight
    // Set explicitly, so that right-to-left text is not aligned to the right.
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    // A gap only where there is a neighbour: an aligned text keeps its edge.
    leftPadding: horizontalAlignment === Text.AlignLeft ? 0 : _gap
    rightPadding: horizontalAlignment === Text.AlignRight ? 0 : _gap
}
