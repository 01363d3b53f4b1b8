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
    // The width of the widest category of the list at the row's font size,
    // measured once for the whole list: the column draws every category at
    // the one size its widest needs. Below 0, the row's own category counts.
    property real categWidest: -1
    // The width of the widest name of the list at the row's font size,
    // measured once for the whole list; below 0, unknown.
    property real nameWidest: -1

    readonly property int _h: height
    // Short of width, the indents narrow: the name and the category keep a
    // quarter of the row each.
    readonly property real _scale: ScreenGrid.fitRow(width, _h, ScreenGrid.positionFixed(_h), [],
                                                     ScreenGrid.positionReserved(width, _h), true).scale
    readonly property int _indent: ScreenGrid.cell(ScreenGrid.rankBox, _h, _scale)
    // The name runs to the club, which starts a little before two fifths of
    // the row, and never leaves the name less than its least room; beside a
    // club, it keeps the room of a whole name.
    readonly property int _thirds: Math.round(width * 2 / 3)
    readonly property int _nameEnd: Math.max(_indent + Math.round(ScreenGrid.leastName(width, _h)),
                                             _thirds - Math.round(ScreenGrid.clubShare * _thirds))
    readonly property int _wholeNameEnd: Math.max(_nameEnd,
        _indent + Math.round(ScreenGrid.wholeName(width, _h)))
    // The name keeps the room of a whole name where the category still
    // keeps a quarter of the row.
    readonly property int _nameRoomEnd: Math.max(_nameEnd, Math.min(_wholeNameEnd,
        rightGroup.x - Math.round(width * ScreenGrid.nameShare)))
    // The category column starts at two thirds of the row, and further left
    // where the right group would leave it too little room, into the club's.
    readonly property int _columnX: Math.max(_nameRoomEnd, Math.min(_thirds,
        rightGroup.x - ScreenGrid.categoryEms * categText.rowPixelSize))
    readonly property int _clubMargin: Math.round(_h / 2)
    readonly property real _widest: categWidest >= 0 ? categWidest : categWidth.advanceWidth
    // A category column too narrow for its widest category takes room from
    // the club (or the room the club leaves), rather than being drawn
    // smaller: the categories keep the names' size with the club on. Every
    // row of the list puts it at the same place.
    // Where the list's names are known, a long category may start right
    // after the widest of them: the names lose nothing, the category is
    // drawn whole or at least larger.
    readonly property int _namesEnd: nameWidest < 0 ? _nameRoomEnd
        : Math.min(_nameRoomEnd, _indent + Math.ceil(nameWidest) + _clubMargin)
    readonly property int _categX: Math.max(_namesEnd, Math.min(_columnX, rightGroup.x
                                            - Math.ceil(_widest) - categText.rightPadding))
    // A club with less room than some eight letters would tell the audience
    // nothing: it gives way, and so it does before the name has less room
    // than a whole name.
    readonly property bool _clubShown: visibleClub && _categX - _clubX
                                       >= ScreenGrid.clubHeights * _h + 2 * _clubMargin
    // The club starts after the room of a whole name or, where the list's
    // names are known, a row height after the widest of them: short names
    // leave it the room they do not take.
    readonly property int _clubX: nameWidest < 0 ? _wholeNameEnd
        : Math.min(_wholeNameEnd, _indent + Math.ceil(nameWidest) + _clubMargin)
    readonly property int _categSize: ScreenGrid.columnPixelSize(
        categText.rowPixelSize, rightGroup.x - _categX - categText.rightPadding, _widest)

    // Where the row's columns are and what the heading row calls them
    // (HeadingRow): the first text that fits its column is shown. The target
    // face has none: no word fits over it.
    readonly property var headingCells: [
        { key: "nameText", x: nameText.x, width: nameText.width, align: Text.AlignLeft,
          texts: ["Nom"], shown: true },
        { key: "clubText", x: clubCell.x + clubText.x, width: clubText.width,
          align: Text.AlignLeft, lead: true, texts: ["Club"], shown: _clubShown },
        { key: "categText", x: categText.x, width: categText.width, align: Text.AlignLeft,
          right: categText.rightPadding, texts: ["Catégorie", "Cat."], shown: true },
        { key: "positionBox", x: rightGroup.x + positionBox.x, width: positionBox.width,
          align: Text.AlignHCenter, left: 1, right: 1, texts: ["Cible", "Pos."], shown: true },
    ]

    RowText {
        id: nameText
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
        x: positionItem._clubShown ? positionItem._clubX : positionItem._categX
        width: positionItem._clubShown ? positionItem._categX - positionItem._clubX : 0
        height: parent.height
        visible: positionItem._clubShown

        RowText {
            id: clubText
            objectName: "clubText"
            anchors.fill: parent
            anchors.leftMargin: positionItem._clubMargin
            anchors.rightMargin: positionItem._clubMargin
            fit: false
            horizontalAlignment: Text.AlignLeft
            fontRatio: positionItem.fontRatio
            color: "white"
            lead: " "
            documentText: positionItem.club
        }
    }

    // Ends before the right group: the column is drawn at the size its
    // widest category needs, not below half the row's; a longer one is
    // elided, never under the position box or the target face.
    RowText {
        id: categText
        objectName: "categText"
        x: positionItem._categX
        width: Math.max(0, rightGroup.x - x)
        height: parent.height
        horizontalAlignment: Text.AlignLeft
        fontRatio: positionItem.fontRatio
        columnPixelSize: positionItem._categSize
        color: "white"
        documentText: positionItem.categ
    }

    // The row's own category, for a row outside a list.
    TextMetrics {
        id: categWidth
        font.family: categText.font.family
        font.pixelSize: categText.rowPixelSize
        text: positionItem.categWidest < 0 ? categText.text : ""
    }

    Row {
        id: rightGroup
        objectName: "rightGroup"
        anchors.right: parent.right
        anchors.rightMargin: positionItem._indent
        spacing: ScreenGrid.spacing(positionItem._h)

        Rectangle {
            id: positionBox
            objectName: "positionBox"
            width: ScreenGrid.cell(ScreenGrid.positionBoxWidth, positionItem._h)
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
