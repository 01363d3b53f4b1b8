import QtQuick 2.4

FocusScope {
    id: configPanelRoot
    width: 800
    height: 300

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Keys.onEscapePressed: {
        configPanelRoot.focus = false
        configPanelRoot.visible = false
    }
}
