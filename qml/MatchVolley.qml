import QtQuick 2.7

// One volley of a match row; a marked volley is drawn inverted.
Rectangle {
    id: matchVolley

    property bool marker: false
    property alias text: volleyText.text
    property alias fontRatio: volleyText.fontRatio
    // The size the numbers of the row share; 0: fitted on its own.
    property alias pixelSize: volleyText.columnPixelSize

    radius: Math.round(2 * height / 3)
    color: marker ? "white" : "black"

    RowText {
        id: volleyText
        objectName: "volleyText"
        inkReference: ""
        anchors.fill: parent
        color: matchVolley.marker ? "#010101" : "#FEFEFE"
    }
}
