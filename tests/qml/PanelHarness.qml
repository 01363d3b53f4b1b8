import QtQuick 2.4
import "qrc:/qml"

// Stands in for the app view around the panel: it records every key and
// click that the panel lets through, and counts the advert page's requests
// for the file dialog.
FocusScope {
    id: harness

    property alias panel: configPanel
    property var leakedKeys: []
    property int dialogOpenCount: 0
    property int clicksThrough: 0

    function acceptFile(url) {
        listModel.setAdvertFile(url)
    }

    width: 800
    height: 420

    // The app view's click area, which lies under the panel.
    MouseArea {
        anchors.fill: parent
        onClicked: harness.clicksThrough++
    }

    ConfigPanel {
        id: configPanel
        anchors.fill: parent
        focus: true
        onAdvertFileRequested: harness.dialogOpenCount++
    }

    Keys.onPressed: {
        leakedKeys = leakedKeys.concat([event.key])
        event.accepted = true
    }
}
