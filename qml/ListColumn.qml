import QtQuick 2.7
import Kolven.Scene 1.0

// One column of a list: its longest texts, as the rows show them, and the
// width of the widest at the rows' font size.
Item {
    property alias model: columnTexts.model
    property alias rowType: columnTexts.rowType
    property alias roles: columnTexts.roles
    property alias pixelSize: widestText.pixelSize
    // What the rows write around a value, and texts they show in place of
    // one.
    property string before: ""
    property string after: ""
    property var alsoShown: []

    readonly property alias usedRoles: columnTexts.usedRoles
    readonly property alias widest: widestText.widest

    ColumnTexts {
        id: columnTexts
    }
    WidestText {
        id: widestText
        texts: (before === "" && after === ""
                ? columnTexts.texts
                : columnTexts.texts.map(function(v) { return before + v + after }))
               .concat(alsoShown)
    }
}
