import QtQuick 2.4
import QtQuick.Window 2.2
import "ScreenGrid.js" as ScreenGrid

// The pages stacked in one column. A page change scrolls to the page
// and gives it the focus; the operator may also drag the column by hand,
// which moves neither the focus nor the current tab.
Flickable {
    id: flickablePanel

    // The columns the list is laid out in now.
    property int columnsShown: 1

    readonly property int pageHeight: ScreenGrid.panel(ScreenGrid.pageHeight, Screen.height)
    readonly property var pages: [helpPanel, settingPanel, marqueePanel, advertPanel, devicePanel]

    // Emitted when the keyboard moves to another page, so the tab list can
    // follow.
    signal selectedIndex(int index)
    // The advert page asks for another picture.
    signal advertFileRequested()

    // Called by the tab list, which already shows the right tab.
    function setSelectedIndex(index) {
        showPage(index)
    }

    function moveToPage(index) {
        showPage(index)
        selectedIndex(index)
    }

    function showPage(index) {
        pageAnimation.to = index * pageHeight
        pageAnimation.restart()
        pages[index].forceActiveFocus()
    }

    width: ScreenGrid.panel(ScreenGrid.pageWidth, Screen.height)
    height: pageHeight
    contentWidth: width
    contentHeight: pages.length * pageHeight
    clip: true

    NumberAnimation {
        id: pageAnimation
        target: flickablePanel
        property: "contentY"
        duration: 250
        easing.type: Easing.InOutQuad
    }

    Column {
        width: flickablePanel.width

        // Up on the first page and Down on the last are left to the panel,
        // which swallows them.
        HelpPanel {
            id: helpPanel
            objectName: "helpPanel"
            width: parent.width
            focus: true
            Keys.onDownPressed: flickablePanel.moveToPage(1)
        }
        SettingPanel {
            id: settingPanel
            objectName: "settingPanel"
            width: parent.width
            columnsShown: flickablePanel.columnsShown
            Keys.onUpPressed: flickablePanel.moveToPage(0)
            Keys.onDownPressed: flickablePanel.moveToPage(2)
        }
        MarqueePanel {
            id: marqueePanel
            objectName: "marqueePanel"
            width: parent.width
            Keys.onUpPressed: flickablePanel.moveToPage(1)
            Keys.onDownPressed: flickablePanel.moveToPage(3)
        }
        AdvertPanel {
            id: advertPanel
            objectName: "advertPanel"
            width: parent.width
            Keys.onUpPressed: flickablePanel.moveToPage(2)
            Keys.onDownPressed: flickablePanel.moveToPage(4)
            onAdvertFileRequested: flickablePanel.advertFileRequested()
        }
        DevicePanel {
            id: devicePanel
            objectName: "devicePanel"
            width: parent.width
            Keys.onUpPressed: flickablePanel.moveToPage(3)
        }
    }
}
