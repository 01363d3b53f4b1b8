import QtQuick 2.7

// The width of the widest of some texts from a results document, each drawn
// as a row draws it (isolated from the rest of its line), at one font size.
// Measured again only when the texts or the size change: once per document
// or layout, never while the list scrolls.
FontMetrics {
    id: widestText

    property var texts: []
    property int pixelSize: 1

    readonly property real widest: {
        // Read here so that a new size measures again, once the font has it.
        var size = font.pixelSize
        var widest = 0
        for (var i = 0; texts && i < texts.length; ++i)
            widest = Math.max(widest, advanceWidth("\u2068" + texts[i] + "\u2069"))
        return size > 0 ? widest : 0
    }

    font.pixelSize: pixelSize
}
