import QtQuick 2.7

// One volley of a match row; a marked volley is drawn inverted.
Rectangle {
    id: matchVolley

    property bool marker: false
    property alias text: volleyText.text
    property alias fontPixelSize: volleyText.font.pixelSize

    radius: 20
    color: marker ? "white" : "black"

    Text {
        id: volleyText
        anchors.fill: parent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: matchVolley.marker ? "#010101" : "#FEFEFE"
        textFormat: Text.PlainText
    }
}
