import QtQuick 2.4
import QtQuick.Window 2.2
import "ScreenGrid.js" as ScreenGrid

// The key help: key names on the left, led by dots to their descriptions on
// the right; below them, the remote page's addresses and the devices paired
// with it, each with a button that forgets it.
Rectangle {
    id: helpRoot

    // Each key name is padded with dots to this many characters and cut at the
    // column's edge, so the dots always reach the descriptions.
    readonly property int dottedLength: 68
    readonly property var entries: [
        { key: "Echap (esc)", description: "Quitter l'application" },
        { key: "P", description: "Plein écran" },
        { key: "Touche +", description: "Accélérer défilement" },
        { key: "Touche -", description: "Ralentir défilement" },
        { key: "Flèche Haut", description: "Réduire hauteur de ligne" },
        { key: "Flèche Bas", description: "Augmenter hauteur de ligne" },
        { key: "Flèche Gauche", description: "Réduire taille de police" },
        { key: "Flèche Droite", description: "Augmenter taille de police" },
        { key: "Autre touche", description: "Afficher /cacher ce panneau" },
        { key: "Entrée / Echap", description: "Accepter / refuser l'appairage affiché" }
    ]

    readonly property string remoteText: !remote.running
                                         ? "Télécommande indisponible"
                                         : remote.addresses.length === 0
                                           ? "Télécommande : aucun réseau"
                                           : "Télécommande : " + remote.addresses.join("  ")

    function dotted(name) {
        return name + ".".repeat(Math.max(0, dottedLength - name.length))
    }

    height: ScreenGrid.panel(ScreenGrid.pageHeight, Screen.height)
    color: "darkslategray"

    Column {
        id: keyColumn
        x: 50
        y: 10
        width: ScreenGrid.panel(250, Screen.height)
        spacing: 2

        Repeater {
            model: helpRoot.entries
            Text {
                width: keyColumn.width
                clip: true
                text: helpRoot.dotted(modelData.key)
                textFormat: Text.PlainText
                font.pixelSize: ScreenGrid.panel(ScreenGrid.helpFontSize, Screen.height)
                color: "white"
            }
        }
    }

    Column {
        anchors.left: keyColumn.right
        anchors.right: parent.right
        y: 10
        spacing: 2

        Repeater {
            model: helpRoot.entries
            Text {
                text: modelData.description
                textFormat: Text.PlainText
                font.pixelSize: ScreenGrid.panel(ScreenGrid.helpFontSize, Screen.height)
                color: "yellow"
            }
        }
    }

    // Left and Right pick a paired device; Delete forgets the one picked,
    // or every device when none is.
    Keys.onLeftPressed: deviceList.picked = Math.max(-1, deviceList.picked - 1)
    Keys.onRightPressed: deviceList.picked = Math.min(deviceList.count - 1, deviceList.picked + 1)
    Keys.onDeletePressed: {
        if (deviceList.picked >= 0 && deviceList.picked < deviceList.count)
            remote.pairing.forgetDevice(deviceList.model[deviceList.picked].id)
        else
            remote.pairing.forgetAllDevices()
        deviceList.picked = -1
    }

    Text {
        id: remoteAddresses
        objectName: "remoteAddresses"
        anchors.left: parent.left
        anchors.leftMargin: 50
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.top: keyColumn.bottom
        anchors.topMargin: 6
        text: helpRoot.remoteText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: ScreenGrid.panel(ScreenGrid.helpFontSize, Screen.height)
        color: "white"
    }

    // The paired devices, the most recently seen first; Delete (Suppr)
    // forgets them all.
    ListView {
        id: deviceList
        objectName: "deviceList"
        readonly property int fontSize: ScreenGrid.panel(16, Screen.height)
        anchors.left: parent.left
        anchors.leftMargin: 50
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.top: remoteAddresses.bottom
        anchors.topMargin: 4
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4
        clip: true
        model: remote.pairing.devices
        // The device Left and Right picked; none at first.
        property int picked: -1
        onCountChanged: picked = Math.min(picked, count - 1)
        delegate: Row {
            spacing: deviceList.fontSize * 0.75
            height: deviceList.fontSize * 1.7

            PairingButton {
                objectName: "forgetDevice" + index
                anchors.verticalCenter: parent.verticalCenter
                text: "Oublier"
                color: "steelblue"
                fontSize: deviceList.fontSize
                onClicked: remote.pairing.forgetDevice(modelData.id)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: deviceList.width - x
                elide: Text.ElideRight
                text: modelData.device + " · " + (modelData.address || "adresse inconnue")
                      + " · vu le " + Qt.formatDateTime(modelData.lastSeen, "dd/MM à hh:mm")
                textFormat: Text.PlainText
                font.pixelSize: deviceList.fontSize
                font.bold: index === deviceList.picked
                color: index === deviceList.picked ? "yellow" : "white"
            }
        }
    }
}
