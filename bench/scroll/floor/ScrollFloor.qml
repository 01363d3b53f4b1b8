import QtQuick 2.7
import QtQuick.Window 2.2

// The floor of the scrolling benchmark: a bare list of plain text rows, as
// many and as high as the display's, scrolled at the same pace in the same
// way (rows reported twice, one animation wrapping at half the rows).
Window {
    visible: true
    width: 1920
    height: 1080
    color: "black"

    ListView {
        id: list
        objectName: "scrollingList"

        property int listRowHeight: floorRowHeight
        readonly property int lapRows: floorRows

        anchors.fill: parent
        interactive: false
        model: 2 * floorRows
        delegate: Text {
            width: list.width
            height: list.listRowHeight
            verticalAlignment: Text.AlignVCenter
            color: "white"
            font.pixelSize: Math.round(list.listRowHeight * 0.9)
            text: (index % floorRows + 1) + " Archer " + (index % floorRows)
        }

        NumberAnimation on contentY {
            from: 0
            to: floorRows * list.listRowHeight
            duration: floorRows * floorMsPerRow
            loops: Animation.Infinite
        }
    }
}
