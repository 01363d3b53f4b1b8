import QtQml 2.2
import QtQuick 2.9
import QtQuick.Window 2.2
import QtQuick.Controls 1.4
import "ScreenGrid.js" as ScreenGrid
import "KeyMap.js" as KeyMap
import Kolven.Scene 1.0

FocusScope {
    id: appView

    property int scrollSpeed: controller.speed
    // The screen the window is on; 0 until it is known.
    readonly property int _screenHeight: Screen.height
    // No speed toast while the scene is still being built: only changes count.
    property bool _built: false

    // The operator asks for another advert picture: the window chooses it.
    signal advertFileRequested()

    anchors.fill: parent
    focus: true

    function toggleFullScreen() {
        var window = Window.window
        if (!window)
            return
        // Remembered, so that a display that restarts comes back full screen.
        var full = window.visibility !== Window.FullScreen
        controller.setFullScreen(full)
        if (full)
            window.showFullScreen()
        else
            window.showNormal()
    }

    function toggleConfigPanel() {
        if (configPanel.visible) {
            configPanel.visible = false
            configPanel.focus = false
        } else {
            configPanel.visible = true
            configPanel.forceActiveFocus()
        }
    }

    function handleKey(event) {
        event.accepted = true
        if (KeyMap.isModifierAlone(event.key))
            return
        if (escCheck.visible && event.key !== Qt.Key_Escape) {
            escCheck.visible = false
            return
        }
        switch (event.key) {
        case Qt.Key_Up:
            settings.minus("rowHeight")
            break
        case Qt.Key_Down:
            settings.plus("rowHeight")
            break
        case Qt.Key_Left:
            settings.minus("fontRatio")
            break
        case Qt.Key_Right:
            settings.plus("fontRatio")
            break
        // "+" needs Shift on many layouts and shares its key with "=";
        // "-" shares its key with "_": either press of the key counts, and
        // so does the keypad's.
        case Qt.Key_Plus:
        case Qt.Key_Equal:
            settings.plus("speed")
            break
        case Qt.Key_Minus:
        case Qt.Key_Underscore:
            settings.minus("speed")
            break
        case Qt.Key_Escape:
            if (escCheck.visible)
                controller.quit()
            else
                escCheck.visible = true
            break
        case Qt.Key_P:
            toggleFullScreen()
            break
        default:
            toggleConfigPanel()
        }
    }

    Keys.onPressed: handleKey(event)

    onScrollSpeedChanged: {
        if (_built)
            toaster.toast("Vitesse: " + controller.speedFigure)
    }

    // The first column's list: it sets the pace, and its rows measure every
    // column's.
    readonly property Item scrollingList: firstColumn.list

    // The columns the list is laid out in: the operator's choice, or as many
    // as its rows allow (0, "auto"); fewer where the rows of the document
    // would not keep their names whole and their numbers at full size.
    readonly property int columnsFit: ScreenGrid.columnsThatFit(
        settings.columns, safeArea.width, listModel.rowHeight, scrollingList.rowPixelSize,
        scrollingList.columns, scrollingList.spaceWidth, scrollingList.categoryWidest,
        controller.positionChecked)
    // A list that one column shows whole stands in one column.
    readonly property int columnCount: listModel.rowTotal * listModel.rowHeight > listArea.height
                                       ? columnsFit : 1
    readonly property int columnGap: ScreenGrid.cell(ScreenGrid.columnGap, listModel.rowHeight)
    readonly property int columnWidth: ScreenGrid.columnWidth(safeArea.width, listModel.rowHeight,
                                                              columnCount)

    // The columns together show as many rows as one column as many times
    // as high: the list scrolls when its rows are more.
    // (The columns after the first keep their top row clear of the header
    // while the list stands still.)
    function tellScrollArea() {
        // Never less than nothing, while the scene is still being laid out.
        var area = Math.max(0, scrollingList.height * columnCount
                                - (columnCount - 1) * listModel.rowHeight)
        if (area !== _toldArea) {
            _toldArea = area
            listModel.setScrollAreaHeight(area)
        }
    }
    property int _toldArea: -1
    // Once the bindings have settled: the model's reset that follows changes
    // what they read.
    onColumnCountChanged: Qt.callLater(tellScrollArea)

    // A choice of columns the screen cannot show is said, as a row height
    // over the ceiling is.
    readonly property int columnsChosen: settings.columns
    onColumnsChosenChanged: Qt.callLater(tellColumnsCut)
    function tellColumnsCut() {
        if (settings.columns > columnsFit)
            toaster.toast("Écran trop étroit pour " + settings.columns + " colonnes : "
                          + columnsFit + (columnsFit > 1 ? " affichées" : " affichée"))
    }

    // Rows sized for the screen until the operator chooses.
    on_ScreenHeightChanged: listModel.setScreenHeight(_screenHeight)
    Component.onCompleted: {
        listModel.setScreenHeight(_screenHeight)
        _built = true
    }

    Connections {
        target: listModel
        function onRowHeightChanged() {
            Qt.callLater(appView.tellScrollArea)
        }
        function onRowHeightAtCeiling() {
            toaster.toast("Hauteur maximale pour la largeur de l'écran")
        }
    }

    // The picture keeps off the edges that a TV which overscans cuts away:
    // everything drawn, the panel and the notices included, stays inside.
    Item {
        id: safeArea
        objectName: "safeArea"
        readonly property int sideMargin: Math.round(appView.width * controller.screenMargin / 100)
        readonly property int endMargin: Math.round(appView.height * controller.screenMargin / 100)

        anchors.fill: parent
        anchors.leftMargin: sideMargin
        anchors.rightMargin: sideMargin
        anchors.topMargin: endMargin
        anchors.bottomMargin: endMargin
        // Rows passing under the header stop at its top edge.
        clip: controller.screenMargin > 0

        // The list, in one column or several side by side. The first column
        // sets the pace; the others keep level with it, each scrolling its own
        // share of the rows.
        Item {
            id: listArea
            objectName: "listArea"
            anchors.fill: parent
            // Under the heading row, when it shows, each column has one row
            // less; the rows pass under the header, or under the heading row.
            anchors.topMargin: headingRow.visible ? headingRow.height : 0

            // Rows no higher than the width lets every row type keep its names
            // in one column.
            onWidthChanged: listModel.setRowHeightCeiling(ScreenGrid.highestRowHeight(width))
            Component.onCompleted: listModel.setRowHeightCeiling(ScreenGrid.highestRowHeight(width))
            // The rows a column after the first shows while the list stands
            // still, below the header's row: a category's heading moves to
            // the top of such a column only where it leaves the column whole.
            readonly property int laterColumnRows: listModel.rowHeight > 0
                ? Math.max(1, Math.floor(height / listModel.rowHeight) - 1) : 0
            // The rows a scrolling column shows at once, the one leaving at
            // the top included.
            readonly property int rowsOnScreen: listModel.rowHeight > 0
                ? Math.floor(height / listModel.rowHeight) + 1 : 0

            ScrollingColumn {
                id: firstColumn
                width: appView.columnWidth
                height: parent.height
                columns: appView.columnCount
                capacity: listArea.laterColumnRows
                rowsOnScreen: listArea.rowsOnScreen
                // The banner of a looping list spans every column.
                advertWidth: appView.columnCount > 1 && listModel.scroll ? listArea.width : width
                onHeightChanged: appView.tellScrollArea()
                Component.onCompleted: appView.tellScrollArea()
            }

            Repeater {
                id: laterColumns
                objectName: "laterColumns"
                // Made once: a column that is not in use stands empty and
                // hidden, and a new column count destroys nothing.
                model: ScreenGrid.mostColumns - 1

                Item {
                    id: laterColumn
                    readonly property int columnIndex: index + 1
                    readonly property bool used: columnIndex < appView.columnCount

                    x: columnIndex * (appView.columnWidth + appView.columnGap)
                    // A list that stands still starts each column below the
                    // header, as the first column's first row is under it.
                    y: listModel.scroll ? 0 : listModel.rowHeight
                    width: appView.columnWidth
                    height: listArea.height - y
                    visible: used

                    ScrollingColumn {
                        id: column
                        anchors.fill: parent
                        column: laterColumn.columnIndex
                        columns: appView.columnCount
                        used: laterColumn.used
                        capacity: listArea.laterColumnRows
                        rowsOnScreen: listArea.rowsOnScreen
                        leader: scrollingList
                        // The first column draws the banner of a looping list.
                        advertShown: !listModel.scroll
                    }

                    // Over the column, level with the first column's.
                    HeadingRow {
                        objectName: "headingRow" + laterColumn.columnIndex
                        y: -laterColumn.y
                        width: parent.width
                        height: listModel.rowHeight
                        visible: headingRow.visible
                        view: column.list
                        rowType: column.list.resultType
                        fontRatio: controller.fontRatio
                    }

                    Subtitle {
                        objectName: "subtitle" + laterColumn.columnIndex
                        y: listModel.rowHeight - laterColumn.y
                        width: parent.width
                        height: listModel.rowHeight
                        opacity: 0.8
                        text: listModel.scroll ? column.share.subtitle : ""
                        fontRatio: controller.fontRatio
                        visible: text !== ""
                    }
                }
            }
        }

        Header {
            id: header
            objectName: "header"
            height: listModel.rowHeight
            titleText: listModel.title
            marqueeText: controller.marquee
            marqueeVisible: controller.displayMarquee
            fontRatio: controller.fontRatio
        }

        // The names of the columns stay under the header; the band naming
        // the category passing is under them, where a list that stands
        // still shows its category's heading.
        HeadingRow {
            id: headingRow
            objectName: "headingRow"
            anchors.top: header.bottom
            anchors.left: parent.left
            width: scrollingList.width
            height: listModel.rowHeight
            visible: settings.columnHeadings
            view: scrollingList
            rowType: scrollingList.resultType
            fontRatio: controller.fontRatio
        }

        Subtitle {
            id: subtitleHeader
            objectName: "subtitleHeader"
            anchors.top: headingRow.visible ? headingRow.bottom : header.bottom
            anchors.left: parent.left
            width: scrollingList.width
            height: listModel.rowHeight
            opacity: 0.8
            text: appView.columnCount > 1 ? (listModel.scroll ? firstColumn.share.subtitle : "")
                                          : listModel.subtitle
            fontRatio: controller.fontRatio
            visible: text !== ""
        }

        Toaster {
            id: toaster
            objectName: "toaster"
        }

        BusyIndicator {
            id: hourglass
            objectName: "hourglass"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.verticalCenter
            anchors.bottomMargin: 25
            visible: controller.busy
            running: visible
        }

        MessageBox {
            id: messageBox
            objectName: "messageBox"
            text: controller.message
        }

        MouseArea {
            id: clickArea
            objectName: "clickArea"
            anchors.fill: parent
            onClicked: appView.toggleConfigPanel()
        }

        ConfigPanel {
            id: configPanel
            objectName: "configPanel"
            columnsShown: appView.columnsFit
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            visible: false
            onAdvertFileRequested: appView.advertFileRequested()
        }

        Rectangle {
            id: escCheck
            objectName: "escCheck"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.verticalCenter
            height: escText.height + 20
            color: "red"
            visible: false

            Text {
                id: escText
                anchors.centerIn: parent
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: "yellow"
                font.pixelSize: ScreenGrid.panel(ScreenGrid.noticeFontSize, Screen.height)
                text: "Appuyez sur Echap (Esc) pour quitter"
            }
        }

        // Over everything, the panel included. While it shows a request,
        // the digits, Backspace, Return and Escape are the band's, before
        // any item sees them: the panel keeps its focus and Escape arms no
        // quit banner. A text being typed in the panel keeps its keys.
        PairingBand {
            id: pairingBand
            objectName: "pairingBand"
            request: remote.pairing.shownRequest
            waitingCount: remote.pairing.waitingCount
            settled: remote.pairing.shownSettled
            onCodeEntered: notice = remote.pairing.acceptCode(code)
                           ? "Code accepté : le téléphone est appairé"
                           : "Aucune demande en attente n'a ce code"
            onRefused: remote.pairing.refuseShown(requestId)
        }
    }

    readonly property bool _bandTakesKeys: pairingBand.shown
        && !(Window.activeFocusItem && Window.activeFocusItem.cursorPosition !== undefined)

    Instantiator {
        model: 10
        delegate: Shortcut {
            sequences: [String(index), "Num+" + index]
            enabled: appView._bandTakesKeys
            onActivated: pairingBand.typeDigit(String(index))
        }
    }
    Shortcut {
        sequence: "Backspace"
        enabled: appView._bandTakesKeys
        onActivated: pairingBand.eraseDigit()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: appView._bandTakesKeys
        onActivated: pairingBand.confirm()
    }
    Shortcut {
        sequence: "Escape"
        enabled: appView._bandTakesKeys
        onActivated: pairingBand.refuse()
    }

    // With the panel open, the operator is at the display: the band shows
    // what waits for as long as it waits.
    Binding {
        target: remote.pairing
        property: "operatorPresent"
        value: configPanel.visible
    }
}
