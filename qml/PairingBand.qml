import QtQuick 2.7

// A device's request to pair, in a band along the top of the screen: its
// browser and its address, each whole. The operator proves which phone is
// theirs by typing the code the phone shows, which the band does not show,
// so that it cannot be copied from here: Return then accepts the waiting
// request with that code, whichever the band shows, and a Return with no
// code accepts nothing. Escape clears what was
// typed, or refuses the request shown once it has settled. The band is
// shown only while the pairing object says so (briefly for a new request,
// or while the operator's panel is open), so that no device can keep it
// over the results.
Rectangle {
    id: band

    // The request shown (id, address, device), or an empty object.
    property var request: ({})
    // Requests waiting in all, the shown one included.
    property int waitingCount: 0
    // Whether the request shown has been there long enough to be refused.
    property bool settled: false
    // The digits typed so far.
    property string typed: ""
    // What the last answer said, until the next key.
    property string notice: ""
    readonly property bool shown: request.id !== undefined
    readonly property int codeDigits: 6
    // As the panel's text, and narrower on a narrow screen: every text of
    // the band is whole from 1280 pixels wide.
    readonly property int fontSize: Math.max(16, Math.round(Math.min(
        (parent ? parent.height : 720) / 36, (parent ? parent.width : 1280) / 64)))

    // The six digits typed; the receiver sets `notice` to its answer.
    signal codeEntered(string code)
    signal refused(var requestId)

    function typeDigit(digit) {
        notice = ""
        if (typed.length < codeDigits)
            typed += digit
    }
    function eraseDigit() {
        notice = ""
        typed = typed.slice(0, -1)
    }
    function confirm() {
        if (typed.length < codeDigits) {
            notice = "Tapez d'abord les " + codeDigits + " chiffres affichés sur le téléphone"
            return
        }
        var code = typed
        typed = ""
        codeEntered(code)
    }
    function refuse() {
        notice = ""
        if (typed.length > 0)
            typed = ""
        else if (settled)
            refused(request.id)
    }
    // The typed digits as the phone shows its code: two groups of three,
    // with a dot for each digit still to type.
    function typedText() {
        var text = typed
        while (text.length < codeDigits)
            text += "·"
        return text.slice(0, codeDigits / 2) + " " + text.slice(codeDigits / 2)
    }

    anchors.left: parent.left
    anchors.right: parent.right
    anchors.top: parent.top
    height: content.height + fontSize
    color: "white"
    border.color: "darkorange"
    border.width: Math.max(2, fontSize / 8)
    visible: shown

    onShownChanged: {
        typed = ""
        notice = ""
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: band.fontSize

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: band.fontSize / 4

            Text {
                objectName: "pairingDevice"
                text: "Demande d'appairage : " + (band.request.device || "")
                textFormat: Text.PlainText
                font.pixelSize: band.fontSize
                color: "black"
            }
            Text {
                objectName: "pairingAddress"
                text: "depuis " + (band.request.address || "")
                textFormat: Text.PlainText
                font.pixelSize: band.fontSize
                color: "black"
            }
            Text {
                objectName: "pairingOthers"
                visible: band.waitingCount > 1
                text: (band.waitingCount - 1) + " autre(s) demande(s) en attente"
                textFormat: Text.PlainText
                font.pixelSize: band.fontSize * 0.8
                color: "black"
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: band.fontSize / 4

            Row {
                spacing: band.fontSize / 2

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Code :"
                    textFormat: Text.PlainText
                    font.pixelSize: band.fontSize
                    color: "black"
                }
                Text {
                    objectName: "pairingTyped"
                    anchors.verticalCenter: parent.verticalCenter
                    text: band.typedText()
                    textFormat: Text.PlainText
                    font.pixelSize: band.fontSize * 1.2
                    font.bold: true
                    font.letterSpacing: band.fontSize / 8
                    color: "darkgreen"
                }
            }
            Row {
                spacing: band.fontSize / 2

                PairingButton {
                    objectName: "pairingAccept"
                    text: "Valider le code (Entrée)"
                    color: "darkgreen"
                    fontSize: band.fontSize
                    onClicked: band.confirm()
                }
                PairingButton {
                    objectName: "pairingRefuse"
                    text: "Refuser (Echap)"
                    color: "darkred"
                    fontSize: band.fontSize
                    onClicked: band.refuse()
                }
            }
            Text {
                objectName: "pairingNotice"
                text: band.notice || "Tapez le code affiché sur votre téléphone, puis Entrée"
                textFormat: Text.PlainText
                font.pixelSize: band.fontSize * 0.8
                color: band.notice ? "darkred" : "black"
            }
        }
    }
}
