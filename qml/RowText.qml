import QtQuick 2.7
import "ScreenGrid.js" as ScreenGrid

// A text of a row, the header or the subtitle band. Its size is the row
// height times the font ratio (a percentage), in whole pixels and at least 1.
//
// In a cell of fixed width (`fit`, the default) a text too wide for the cell
// is drawn just small enough to fit, never below half that size, and only
// then elided; a gap on each side that faces a neighbour keeps it visibly off
// the next cell, so that two numbers side by side never read as one. Names
// and clubs set `fit` to false: they keep their size and are elided. A column
// whose entries are all drawn at one size sets `columnPixelSize`: its text
// is drawn at that size and elided, never fitted on its own.
//
// A text that comes from a results document goes in `documentText`: it is
// isolated from the rest of the line, so that it starts where its column
// starts whatever its writing direction and a directional override inside it
// cannot reorder anything outside it. `lead` goes before it, outside the
// isolation.
//
// The glyphs stay inside the text's box, accents and descenders included: a
// text whose own ink is taller than the box is drawn just small enough, and
// one whose ink would reach over the top or the bottom edge moves off it. A
// tall accent alone ("Åsa") does not make a name smaller than its
// neighbours: only a text that would otherwise be cut is.
Text {
    id: rowText

    property real rowHeight: height
    property real fontRatio: 90
    property bool fit: true
    property string lead
    property string documentText
    property int columnPixelSize: 0

    readonly property int rowPixelSize: Math.max(1, Math.round(rowHeight * fontRatio / 100))
    readonly property int _size: columnPixelSize > 0 ? columnPixelSize : rowPixelSize
    readonly property int _gap: fit ? ScreenGrid.numberGap(rowPixelSize) : 0
    property bool keepInkInside: true
    // Measured with the text, so that the texts of a row keep one baseline
    // whether they have descenders or not; a text alone in its box (a rank,
    // a position, a volley) sets it empty and is centred on its own ink.
    property string inkReference: "gjpqy"
    // The ink of the text at its font size, from its baseline, as deep as
    // any descender of the reference goes, and the text's own.
    readonly property rect _inkWithReference: inkMetrics.tightBoundingRect
    readonly property rect _ownInk: inkReference === "" ? _inkWithReference
                                                        : ownInkMetrics.tightBoundingRect
    readonly property int _drawnSize: keepInkInside && height > 0 && _ownInk.height + 1 > height
                                      ? Math.max(1, Math.floor(_size * (height - 1) / _ownInk.height))
                                      : _size
    readonly property real _inkScale: _drawnSize / _size
    // The reference keeps the baseline where it fits beside the text.
    readonly property rect _ink: _inkWithReference.height * _inkScale + 1 <= height
                                 ? _inkWithReference : _ownInk
    // Pixels the text is moved down (up when negative) to keep its ink
    // inside, from where the laid-out line puts the baseline (fallback fonts
    // included); half a pixel on each side covers the rounding of the ink's
    // extent and the smoothed edge of the glyphs. The move does not change
    // the layout it is worked out from.
    readonly property real _inkTop: baselineOffset + _ink.y * _inkScale - 0.5
    readonly property real _inkBottom: baselineOffset + (_ink.y + _ink.height) * _inkScale + 0.5
    readonly property int _shift: !keepInkInside ? 0
                                  : _inkTop < 0 ? Math.ceil(-_inkTop)
                                  : _inkBottom > height ? -Math.ceil(_inkBottom - height)
                                  : 0

    // First strong isolate ... pop directional isolate.
    text: lead + "\u2068" + documentText + "\u2069"
    textFormat: Text.PlainText
    font.pixelSize: _drawnSize
    fontSizeMode: fit && columnPixelSize <= 0 ? Text.HorizontalFit : Text.FixedSize
    minimumPixelSize: Math.max(1, Math.ceil(rowPixelSize / 2))
    elide: Text.ElideRight
    // Set explicitly, so that right-to-left text is not aligned to the right.
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    // A gap only where there is a neighbour: an aligned text keeps its edge.
    leftPadding: horizontalAlignment === Text.AlignLeft ? 0 : _gap
    rightPadding: horizontalAlignment === Text.AlignRight ? 0 : _gap
    transform: Translate {
        y: rowText._shift
    }

    TextMetrics {
        id: ownInkMetrics
        font.family: rowText.font.family
        font.pixelSize: rowText._size
        text: !rowText.keepInkInside || rowText.inkReference === "" ? ""
              : rowText.documentText !== "" ? rowText.lead + rowText.documentText : rowText.text
    }

    TextMetrics {
        id: inkMetrics
        font.family: rowText.font.family
        font.pixelSize: rowText._size
        // Without the isolation marks, which draw nothing.
        text: !rowText.keepInkInside ? ""
              : rowText.inkReference + (rowText.documentText !== ""
                                        ? rowText.lead + rowText.documentText : rowText.text)
    }
}
