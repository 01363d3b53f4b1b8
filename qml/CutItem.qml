import QtQuick 2.7

// The qualification cut line of a ranking.
Rectangle {
    id: cutItem

    property int fontRatio: 90

    color: "yellow"

    RowText {
        objectName: "cutText"
        anchors.fill: parent
        fontRatio: cutItem.fontRatio
        color: "black"
        text: "Limite qualification phases finales"
    }
}
