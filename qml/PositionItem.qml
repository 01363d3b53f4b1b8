import QtQuick 2.7

// One archer of a target assignment list.
Item {
    id: positionItem

    property int fontRatio: 90
    property bool visibleClub: true
    property string name
    property string club
    property string categ
    property string position
    property bool trispot: false

    readonly property int _h: height
    // The category column starts at two thirds of the row, and further left
    // only where the right group would leave it less than nine times the
    // font size (a category of some thirty characters at half size). The
    // room it takes then comes from the club, whose column keeps its left
    // edge; the name keeps its room as long as there is club room to give.
    readonly property int _thirds: Math.round(width * 2 / 3)
    readonly property int _categX: Math.max(0, Math.min(_thirds,
                                                        rightGroup.x - 9 * categText.rowPixelSize))
    readonly property int _clubX: Math.min(_categX, _thirds - Math.round(0.38 * _thirds))

    RowText {
        objectName: "nameText"
        anchors.left: parent.left
        anchors.leftMargin: Math.round(1.4 * positionItem._h)
        anchors.right: clubCell.left
        height: parent.height
        fit: false
        horizontalAlignment: Text.AlignLeft
        fontRatio: positionItem.fontRatio
        color: "white"
        documentText: positionItem.name
    }

    Item {
        id: clubCell
        objectName: "clubCell"
        x: positionItem._categX - width
        width: positionItem.visibleClub ? positionItem._categX - positionItem._clubX : 0
        height: parent.height
        // Without room for a character beside its margins, no club at all.
        visible: positionItem.visibleClub && width > 2 * positionItem._h

        RowText {
            objectName: "clubText"
            anchors.fill: parent
            anchors.leftMargin: Math.round(positionItem._h / 2)
            anchors.rightMargin: Math.round(positionItem._h / 2)
            fit: false
            horizontalAlignment: Text.AlignLeft
            fontRatio: positionItem.fontRatio
            color: "white"
            lead: " "
            documentText: positionItem.club
        }
    }

    // Ends before the right group: a long category is drawn smaller, then
    // elided, never under the position box or the target face.
    RowText {
        id: categText
        objectName: "categText"
        x: positionItem._categX
        width: Math.max(0, rightGroup.x - x)
        height: parent.height
        horizontalAlignment: Text.AlignLeft
        fontRatio: positionItem.fontRatio
        color: "white"
        documentText: positionItem.categ
    }

    Row {
        id: rightGroup
        objectName: "rightGroup"
        anchors.right: parent.right
        anchors.rightMargin: Math.round(1.4 * positionItem._h)
        spacing: 5

        Rectangle {
            objectName: "positionBox"
            width: Math.round(1.8 * positionItem._h)
            height: Math.round(0.9 * positionItem._h)
            radius: Math.round(0.3 * positionItem._h)
            color: "cyan"

            // Sized from the box, not from the row.
            RowText {
                objectName: "positionText"
                anchors.fill: parent
                rowHeight: 0.9 * positionItem._h
                fontRatio: positionItem.fontRatio
                color: "black"
                text: positionItem.position
            }
        }

        Image {
            objectName: "targetFace"
            width: Math.round(0.9 * positionItem._h)
            height: width
            fillMode: Image.PreserveAspectFit
            source: positionItem.trispot ? "qrc:/images/trispot.png" : "qrc:/images/singlespot.png"
        }
    }
}
