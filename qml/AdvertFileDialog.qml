import QtQuick 2.7
import QtQuick.Dialogs 1.0

// Chooses the advert banner's picture. It opens in the pictures folder, where
// a banner is kept; its buttons speak French once Qt's translations are
// loaded (src/app/qttranslations.cpp).
FileDialog {
    id: advertFileDialog

    title: "Sélectionnez un fichier"
    folder: shortcuts.pictures
    selectExisting: true
    selectMultiple: false
    selectFolder: false
    nameFilters: ["Images (*.png *.jpg *.jpeg *.bmp *.gif *.svg)", "Tous les fichiers (*)"]

    // The URL of the last accepted file.
    property string filename: ""

    onAccepted: {
        filename = fileUrls[0]
        listModel.setAdvertFile(filename)
        close()
    }
    onRejected: {
        console.debug("Canceled")
        close()
    }
}
