import QtQuick 2.4
import QtQuick.Window 2.2
import "ScreenGrid.js" as ScreenGrid
import "KeyMap.js" as KeyMap

// The operator's control surface: five tabs on the left, the page area on
// the right and the connection status along the bottom. It keeps no settings
// of its own; only which page and which control have the focus, which
// survive hiding and showing the panel.
FocusScope {
    id: configPanelRoot

    // The advert page asks for another picture.
    signal advertFileRequested()
    // The columns the list is laid out in now, which the screen's width may
    // keep under the operator's choice.
    property int columnsShown: 1

    function hide() {
        focus = false
        visible = false
    }

    width: ScreenGrid.panel(ScreenGrid.panelWidth, Screen.height)
    // The pages, then the status band under them.
    height: flickablePanel.height + status.height

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    ListView {
        id: tabSelector
        objectName: "tabSelector"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: status.top
        width: ScreenGrid.panel(ScreenGrid.tabWidth, Screen.height)
        model: ["Aide", "Réglage", "Message", "Annonce", "Appareils"]
        currentIndex: 0
        highlight: Rectangle {
            color: "darkslategray"
        }
        delegate: TTab {
            objectName: "tab" + index
            width: ListView.view.width
            text: modelData
            onTabClicked: {
                tabSelector.currentIndex = index
                flickablePanel.setSelectedIndex(index)
            }
        }
    }

    FlickablePanel {
        id: flickablePanel
        objectName: "flickablePanel"
        columnsShown: configPanelRoot.columnsShown
        anchors.left: tabSelector.right
        anchors.top: parent.top
        onSelectedIndex: tabSelector.currentIndex = index
        onAdvertFileRequested: configPanelRoot.advertFileRequested()
    }

    Rectangle {
        id: status
        objectName: "status"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: statusText.height + 20
        color: "white"

        Text {
            id: statusText
            objectName: "statusText"
            anchors.centerIn: parent
            // A long pinned host name is cut in the middle rather than
            // running off both sides of the panel.
            width: parent.width - 20
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideMiddle
            text: controller.status
            textFormat: Text.PlainText
            font.pixelSize: ScreenGrid.panel(ScreenGrid.fontSize, Screen.height)
            color: "black"
        }
    }

    // Arrows that no control used must not reach the app view, where they
    // would change the row height or the font under the operator's hands.
    // Escape closes the panel without arming the quit banner. A modifier
    // alone hides nothing: it is on its way to "+", a capital or Ctrl+A.
    Keys.onPressed: {
        if (KeyMap.isModifierAlone(event.key)) {
            event.accepted = true
            return
        }
        switch (event.key) {
        case Qt.Key_Up:
        case Qt.Key_Down:
        case Qt.Key_Left:
        case Qt.Key_Right:
            event.accepted = true
            break
        case Qt.Key_Escape:
            hide()
            event.accepted = true
            break
        }
    }
}
