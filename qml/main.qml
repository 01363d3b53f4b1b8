import QtQuick 2.7
import QtQuick.Window 2.2

Window {
    id: rootWindow
    visible: true
    width: 800
    height: 600
    color: "black"

    AppView {
        id: appView
        anchors.fill: parent
        focus: true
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

    // Full screen from the start when it was on at the end of the last run.
    Component.onCompleted: {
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
