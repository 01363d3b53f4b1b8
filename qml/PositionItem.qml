import QtQuick 2.7
import "ScreenGrid.js" as ScreenGrid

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
    // Short of width, the indents and the position box narrow: the name and
    // the category keep a quarter of the row each.
    readonly property real _scale: ScreenGrid.fitRow(width, _h, ScreenGrid.positionFixed(_h), [],
                                                     ScreenGrid.positionReserved(width, _h)).scale
    readonly property int _indent: ScreenGrid.cell(ScreenGrid.rankBox, _h, _scale)
    // The name runs to the club, which starts a little before two fifths of
    // the row, and never leaves the name less than its least room.
    readonly property int _thirds: Math.round(width * 2 / 3)
    readonly property int _nameEnd: Math.max(_indent + Math.round(ScreenGrid.leastName(width, _h)),
                                             _thirds - Math.round(ScreenGrid.clubShare * _thirds))
    // The category column starts at two thirds of the row, and further left
    // where the right group would leave it too little room, into the club's.
    readonly property int _columnX: Math.max(_nameEnd, Math.min(_thirds,
        rightGroup.x - ScreenGrid.categoryEms * categText.rowPixelSize))
    // Without room for a character beside its margins, no club at all.
    readonly property bool _clubShown: visibleClub && _columnX - _nameEnd > 2 * _h
    // Without a club, a category too long for its column takes the room the
    // club leaves, rather than being drawn smaller beside empty room.
    readonly property int _categX: _clubShown ? _columnX
        : Math.max(_nameEnd, Math.min(_columnX, rightGroup.x - Math.ceil(categWidth.advanceWidth)
                                      - categText.rightPadding))

    RowText {
        objectName: "nameText"
        anchors.left: parent.left
        anchors.leftMargin: positionItem._indent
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
        x: positionItem._clubShown ? positionItem._nameEnd : positionItem._categX
        width: positionItem._clubShown ? positionItem._columnX - positionItem._nameEnd : 0
        height: parent.height
        visible: positionItem._clubShown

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

    TextMetrics {
        id: categWidth
        font.family: categText.font.family
        font.pixelSize: categText.rowPixelSize
        text: categText.text
    }

    Row {
        id: rightGroup
        objectName: "rightGroup"
        anchors.right: parent.right
        anchors.rightMargin: positionItem._indent
        spacing: ScreenGrid.spacing(positionItem._h)

        Rectangle {
            objectName: "positionBox"
            width: ScreenGrid.cell(ScreenGrid.positionBoxWidth, positionItem._h, positionItem._scale)
            height: ScreenGrid.cell(ScreenGrid.positionBoxHeight, positionItem._h)
            radius: Math.round(0.3 * positionItem._h)
            color: "cyan"

            // Sized from the box, not from the row.
            RowText {
                objectName: "positionText"
                inkReference: ""
                anchors.fill: parent
                rowHeight: ScreenGrid.positionBoxHeight * positionItem._h
                fontRatio: positionItem.fontRatio
                color: "black"
                text: positionItem.position
            }
        }

        Image {
            objectName: "targetFace"
            width: ScreenGrid.cell(ScreenGrid.icon, positionItem._h)
            height: width
            fillMode: Image.PreserveAspectFit
            source: positionItem.trispot ? "qrc:/images/trispot.png" : "qrc:/images/singlespot.png"
        }
    }
}
