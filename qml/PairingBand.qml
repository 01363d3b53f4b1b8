import QtQuick 2.7

// The pairing code a device asked for, in digits large enough to read from
// the results desk, in a band over the list while the code is valid.
Rectangle {
    id: band

    // Six digits, or empty when no device is pairing.
    property string code: ""

    anchors.left: parent.left
    anchors.right: parent.right
    anchors.verticalCenter: parent.verticalCenter
    height: column.height + 40
    color: "white"
    visible: code !== ""

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width
        spacing: 10

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Code d'appairage de la télécommande"
            textFormat: Text.PlainText
            font.pixelSize: 30
            color: "black"
        }
        Text {
            objectName: "pairingCode"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            // Two groups of three digits are easier to read and to type.
            text: band.code.length === 6 ? band.code.slice(0, 3) + " " + band.code.slice(3) : band.code
            textFormat: Text.PlainText
            font.pixelSize: 140
            font.bold: true
            font.letterSpacing: 8
            color: "black"
        }
    }
}
