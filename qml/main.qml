import QtQuick 2.7
import QtQuick.Window 2.2

Window {
    id: rootWindow
    visible: true
    width: 800
    height: 600
    color: "black"

    onClosing: {
        close.accepted = false
        controller.quit()
    }
}
