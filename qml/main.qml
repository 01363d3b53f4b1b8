import QtQuick 2.7
import QtQuick.Window 2.2

Window {
    id: rootWindow
    visible: true
    width: 800
    height: 600
    color: "black"

    // The monitor chosen on the command line (--screen), counted from 0 in
    // the desktop's list; -1 leaves the choice to the desktop.
    property int screenIndex: -1

    AppView {
        id: appView
        anchors.fill: parent
        focus: true
        onAdvertFileRequested: fileDialog.open()
    }

    AdvertFileDialog {
        id: fileDialog
        objectName: "fileDialog"

        Component.onCompleted: {
            // The size is taken once: the dialog does not follow the window.
            width = rootWindow.width
            height = rootWindow.height
        }
    }

    // On the chosen monitor, which it fills; full screen from the start
    // when it was on at the end of the last run.
    Component.onCompleted: {
        var screens = Qt.application.screens
        if (screenIndex >= 0 && screenIndex < screens.length) {
            var chosen = screens[screenIndex]
            screen = chosen
            x = chosen.virtualX
            y = chosen.virtualY
            width = chosen.width
            height = chosen.height
        }
        if (controller.fullScreen)
            showFullScreen()
    }

    // The remote page switches full screen through the controller; P has
    // already shown the window as asked, so only a difference acts.
    Connections {
        target: controller
        function onFullScreenChanged(fullScreen) {
            if (fullScreen && rootWindow.visibility !== Window.FullScreen)
                rootWindow.showFullScreen()
            else if (!fullScreen && rootWindow.visibility === Window.FullScreen)
                rootWindow.showNormal()
        }
    }

    // Closing goes through the quit chain, so the data connection is closed
    // before the event loop ends.
    onClosing: {
        close.accepted = false
        controller.quit()
    }
}
