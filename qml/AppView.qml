import QtQml 2.2
import QtQuick 2.9
import QtQuick.Window 2.2
import QtQuick.Controls 1.4
import "ScreenGrid.js" as ScreenGrid
import "KeyMap.js" as KeyMap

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
            listModel.decRowHeight()
            break
        case Qt.Key_Down:
            listModel.incRowHeight()
            break
        case Qt.Key_Left:
            controller.decFontRatio()
            break
        case Qt.Key_Right:
            controller.incFontRatio()
            break
        // "+" needs Shift on many layouts and shares its key with "=";
        // "-" shares its key with "_": either press of the key counts, and
        // so does the keypad's.
        case Qt.Key_Plus:
        case Qt.Key_Equal:
            controller.speedPlus()
            break
        case Qt.Key_Minus:
        case Qt.Key_Underscore:
            controller.speedMinus()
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

    // Rows sized for the screen until the operator chooses.
    on_ScreenHeightChanged: listModel.setScreenHeight(_screenHeight)
    Component.onCompleted: {
        listModel.setScreenHeight(_screenHeight)
        _built = true
    }

    Connections {
        target: listModel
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

        ScrollingList {
            id: scrollingList
            objectName: "scrollingList"
            anchors.fill: parent
            rows: listModel
            listRowHeight: listModel.rowHeight
            scroll: listModel.scroll
            listFontRatio: controller.fontRatio
            duration: controller.speed
            positionVisible: controller.positionChecked
            trendVisible: controller.trendChecked
            shiftVisible: controller.progressChecked
            clubVisible: controller.clubChecked

            onRowIndexChanged: listModel.setCurrentRowIndex(rowIndex)
            onHeightChanged: listModel.setScrollAreaHeight(height)
            // Rows no higher than the width lets every row type keep its names.
            onWidthChanged: listModel.setRowHeightCeiling(ScreenGrid.highestRowHeight(width))
            Component.onCompleted: {
                listModel.setRowHeightCeiling(ScreenGrid.highestRowHeight(width))
                listModel.setScrollAreaHeight(height)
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

        Subtitle {
            id: subtitleHeader
            objectName: "subtitleHeader"
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            height: listModel.rowHeight
            opacity: 0.8
            text: listModel.subtitle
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
