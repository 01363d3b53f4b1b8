import QtQuick 2.7

// A device's request to pair, in a band along the top of the screen: its
// address, its browser and the code its page shows, which the operator
// compares with the code on their own phone before accepting. The band is
// shown only while the pairing object says so (briefly for a new request,
// or while the operator's panel is open), so that no device can keep it
// over the results.
Rectangle {
    id: band

    // The request shown (id, address, device, code, shownCode), or an empty object.
    property var request: ({})
    // Requests waiting in all, the shown one included.
    property int waitingCount: 0
    readonly property bool shown: request.id !== undefined
    // A request that has just replaced another cannot be answered by a key
    // meant for the one before.
    readonly property bool settled: shown && !settleTimer.running
    readonly property int fontSize: Math.max(18, Math.round((parent ? parent.height : 720) / 36))

    signal accepted(var requestId)
    signal refused(var requestId)

    function accept() {
        if (settled)
            accepted(request.id)
    }
    function refuse() {
        if (settled)
            refused(request.id)
    }

    anchors.left: parent.left
    anchors.right: parent.right
    anchors.top: parent.top
    height: content.height + fontSize
    color: "white"
    border.color: "darkorange"
    border.width: Math.max(2, fontSize / 8)
    visible: shown

    onRequestChanged: settleTimer.restart()

    Timer {
        id: settleTimer
        interval: 700
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: band.fontSize

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: band.fontSize / 4

            Text {
                objectName: "pairingWho"
                width: Math.min(implicitWidth, band.width * 0.45)
                elide: Text.ElideMiddle
                text: "Demande d'appairage : " + (band.request.device || "") + ", "
                      + (band.request.address || "")
                textFormat: Text.PlainText
                font.pixelSize: band.fontSize
                color: "black"
            }
            Text {
                width: Math.min(implicitWidth, band.width * 0.45)
                elide: Text.ElideRight
                text: band.waitingCount > 1
                      ? "Même code sur le téléphone ? (" + (band.waitingCount - 1)
                        + " autre(s) demande(s) en attente)"
                      : "Même code sur le téléphone ?"
                textFormat: Text.PlainText
                font.pixelSize: band.fontSize * 0.8
                color: "black"
            }
        }

        Text {
            objectName: "pairingCode"
            anchors.verticalCenter: parent.verticalCenter
            text: band.request.shownCode || ""
            textFormat: Text.PlainText
            font.pixelSize: band.fontSize * 2
            font.bold: true
            font.letterSpacing: band.fontSize / 6
            color: "black"
        }

        PairingButton {
            objectName: "pairingAccept"
            anchors.verticalCenter: parent.verticalCenter
            text: "Accepter (Entrée)"
            color: "darkgreen"
            fontSize: band.fontSize
            onClicked: band.accept()
        }
        PairingButton {
            objectName: "pairingRefuse"
            anchors.verticalCenter: parent.verticalCenter
            text: "Refuser (Echap)"
            color: "darkred"
            fontSize: band.fontSize
            onClicked: band.refuse()
        }
    }
}
