import QtQuick 2.4
import QtQuick.Window 2.2
import "ScreenGrid.js" as ScreenGrid

// The devices paired with the remote page, the most recently seen first,
// each with a button that forgets it: a page of its own, so that a hall's
// worth of phones can be read and answered. Left and Right pick a device,
// Delete (Suppr) forgets the one picked, or every device when none is.
Rectangle {
    id: devicePanel

    readonly property int fontSize: ScreenGrid.panel(ScreenGrid.helpFontSize, Screen.height)

    height: ScreenGrid.panel(ScreenGrid.pageHeight, Screen.height)
    color: "darkslategray"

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
        id: heading
        objectName: "deviceHeading"
        x: 50
        y: 10
        width: parent.width - x - 20
        elide: Text.ElideRight
        text: deviceList.count === 0 ? "Aucun appareil appairé"
                                     : "Appareils appairés : " + deviceList.count
        textFormat: Text.PlainText
        font.pixelSize: devicePanel.fontSize
        color: "white"
    }

    Text {
        id: hint
        anchors.left: heading.left
        anchors.right: heading.right
        anchors.top: heading.bottom
        anchors.topMargin: 2
        elide: Text.ElideRight
        text: "Gauche / Droite : choisir  ·  Suppr : oublier (tous si aucun n'est choisi)"
        textFormat: Text.PlainText
        font.pixelSize: deviceList.fontSize
        color: "yellow"
    }

    ListView {
        id: deviceList
        objectName: "deviceList"
        readonly property int fontSize: ScreenGrid.panel(16, Screen.height)
        anchors.left: heading.left
        anchors.right: heading.right
        anchors.top: hint.bottom
        anchors.topMargin: 6
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4
        clip: true
        model: remote.pairing.devices
        // The device Left and Right picked; none at first. The list scrolls
        // to keep it in sight.
        property int picked: -1
        onCountChanged: picked = Math.min(picked, count - 1)
        onPickedChanged: {
            if (picked >= 0)
                positionViewAtIndex(picked, ListView.Contain)
        }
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
