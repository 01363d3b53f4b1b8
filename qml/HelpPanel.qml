import QtQuick 2.4
import QtQuick.Window 2.2
import "ScreenGrid.js" as ScreenGrid

// The key help: key names on the left, led by dots to their descriptions on
// the right; below them, the remote page's addresses. The devices paired
// with it have a page of their own.
Rectangle {
    id: helpRoot

    // Each key name is padded with dots to this many characters and cut at the
    // column's edge, so the dots always reach the descriptions.
    readonly property int dottedLength: 68
    readonly property var entries: [
        { key: "Echap (esc) deux fois", description: "Quitter l'application" },
        { key: "P", description: "Plein écran" },
        { key: "Touche + ou =", description: "Accélérer défilement" },
        { key: "Touche - ou _", description: "Ralentir défilement" },
        { key: "Flèche Haut", description: "Réduire hauteur de ligne" },
        { key: "Flèche Bas", description: "Augmenter hauteur de ligne" },
        { key: "Flèche Gauche", description: "Réduire taille de police" },
        { key: "Flèche Droite", description: "Augmenter taille de police" },
        { key: "Autre touche ou clic", description: "Afficher /cacher ce panneau" },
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
}
