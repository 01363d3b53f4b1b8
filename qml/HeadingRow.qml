import QtQuick 2.8
import "ScreenGrid.js" as ScreenGrid

// The names of the list's columns, over the rows, one row high: each
// heading over its column and aligned as its texts are, in a lighter grey
// and a smaller size than the rows, over a rule. The columns are those of a
// row of the list laid out as the list lays its rows out (the same width,
// the same widest texts, the same options), never drawn: every row type
// says where its columns are and what they are called (`headingCells`).
// A heading that does not fit its column takes its shorter form, or is left
// out.
Item {
    id: headingRow

    // The list whose columns are named, and the type of its rows named.
    property Item view: null
    property int rowType: -1
    property int fontRatio: 90

    readonly property int _h: height
    readonly property int _rowPixelSize: Math.max(1, Math.round(_h * fontRatio / 100))
    readonly property int pixelSize: Math.max(1, Math.round(_rowPixelSize * ScreenGrid.headingShare))
    readonly property int _rule: ScreenGrid.headingRule(_h)
    // The space before a name or a club at the rows' size.
    readonly property real _lead: rowMetrics.font.pixelSize > 0 ? rowMetrics.advanceWidth(" ") : 0
    readonly property var _cells: template.item && template.item.headingCells
                                  ? template.item.headingCells : []

    // The first of `texts` that fits in `room` pixels; empty when none does.
    function fitting(texts, room) {
        if (headingMetrics.font.pixelSize <= 0)
            return ""
        for (var i = 0; i < texts.length; ++i) {
            if (Math.ceil(headingMetrics.advanceWidth(texts[i])) <= room)
                return texts[i]
        }
        return ""
    }

    // Rows pass under it.
    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Rectangle {
        objectName: "headingRule"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: headingRow._rule
        color: ScreenGrid.headingRuleColor
    }

    FontMetrics {
        id: headingMetrics
        font.pixelSize: headingRow.pixelSize
    }
    FontMetrics {
        id: rowMetrics
        font.pixelSize: headingRow._rowPixelSize
    }

    // What a row of the list would be: its values play no part where the
    // list gives the widths of its columns.
    QtObject {
        id: anyRow
        property string rank: "1"
        property string name: ""
        property string club: ""
        property string position: ""
        property string categ: ""
        property int volley: -1
        property int score: 0
        property int overallScore: -1
        property int trend: 0
        property int shift: 0
        property bool currentRound: true
        property bool trispot: false
        property bool standsOut: false
        property int winner: -1
        property int span: 0
        property int location: 0
        property int matchVolley1: -1
        property int matchVolley2: -1
        property int matchVolley3: -1
        property int matchVolley4: -1
        property int matchVolley5: -1
        property bool matchMarker1: false
        property bool matchMarker2: false
        property bool matchMarker3: false
        property bool matchMarker4: false
        property bool matchMarker5: false
    }

    // Laid out but never drawn (hidden, its positioners would leave its
    // cells in a heap); none while the headings are off.
    RowDelegate {
        id: template
        width: headingRow.width
        opacity: 0
        view: headingRow.view
        rowType: headingRow.visible && headingRow.view ? headingRow.rowType : -1
        values: anyRow
    }

    Repeater {
        model: headingRow._cells

        Text {
            readonly property int _left: Math.ceil((modelData.left || 0)
                                                   + (modelData.lead ? headingRow._lead : 0))
            readonly property int _right: Math.ceil(modelData.right || 0)
            objectName: "heading-" + modelData.key
            x: modelData.x + _left
            width: Math.max(0, modelData.width - _left - _right)
            height: headingRow._h - headingRow._rule
            visible: modelData.shown && text !== ""
            textFormat: Text.PlainText
            text: headingRow.fitting(modelData.texts, width)
            font.pixelSize: headingRow.pixelSize
            color: ScreenGrid.headingColor
            horizontalAlignment: modelData.align
            verticalAlignment: Text.AlignVCenter
        }
    }
}
