import QtQuick 2.7

// The qualification cut line of a ranking.
Rectangle {
    id: cutItem

    property int fontRatio: 90

    color: "yellow"

    Text {
        anchors.fill: parent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Math.max(1, Math.round(cutItem.height * cutItem.fontRatio / 100))
        color: "black"
        text: "Limite qualification phases finales"
    }
}
