import QtQuick 2.7

// The advert banner. The picture is several rows tall and reaches over the
// blank rows around it; it is not clipped.
Rectangle {
    id: advertItem

    property int span: 1
    property string location

    color: "grey"

    Image {
        id: banner
        objectName: "banner"
        anchors.centerIn: parent
        // Loaded at its display height; the width follows the picture's shape.
        sourceSize.height: Math.max(1, Math.round(advertItem.span * advertItem.height))
        source: advertItem.location !== "" ? advertItem.location : "qrc:/images/adbanner.png"
    }
}
