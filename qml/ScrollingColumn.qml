import QtQuick 2.8
import Kolven.Scene 1.0

// One column of the list: its share of the rows (all of them, in one column)
// and the list that scrolls them, every column alike by the operator's
// settings. Where the list is laid out in columns, the first sets the pace
// and the others keep level with it (`leader`); the first column's top row
// is the list model's current row.
Item {
    id: listColumn

    // Which column, from 0, of how many.
    property int column: 0
    property int columns: 1
    // A column out of use holds no rows.
    property bool used: true
    // The rows a column after the first shows while the list stands still.
    property alias capacity: share.capacity
    // The rows the column shows at once while the list scrolls.
    property alias rowsOnScreen: share.rowsOnScreen
    property alias leader: list.leader
    property alias advertWidth: list.advertWidth
    property alias advertShown: list.advertShown
    readonly property alias share: share
    readonly property alias list: list

    ColumnShare {
        id: share
        sourceModel: listColumn.used ? listModel : null
        column: listColumn.column
        columns: listColumn.columns
        looping: listModel.scroll
        tailRows: listModel.advertRowCount
        // Changed rows stand out for a while of being on screen, in
        // whichever column shows them.
        onShownRowsChanged: listModel.setColumnRows(listColumn.column, shownRows)
    }

    ScrollingList {
        id: list
        objectName: listColumn.column > 0 ? "scrollingList" + listColumn.column : "scrollingList"
        anchors.fill: parent
        rows: listColumn.used ? share : null
        wholeList: listModel
        listRowHeight: listModel.rowHeight
        scroll: listModel.scroll
        listFontRatio: controller.fontRatio
        duration: controller.speed
        positionVisible: controller.positionChecked
        trendVisible: controller.trendChecked
        shiftVisible: controller.progressChecked
        clubVisible: controller.clubChecked

        onRowIndexChanged: {
            share.followTopRow(rowIndex)
            if (listColumn.column > 0)
                return
            if (listColumn.columns > 1)
                listModel.setCurrentRowIndex(Math.max(0, share.sourceRow(rowIndex)))
            else
                listModel.setCurrentRowIndex(rowIndex)
        }
    }
}
