.pragma library

// Keys that the results screen and the panel never take as a press of their
// own: Shift before "+" or a capital, Control before Ctrl+A in the message
// field, and the lock keys.

// Keys pressed on their way to another key, never meant on their own.
var modifierKeys = [
    Qt.Key_Shift, Qt.Key_Control, Qt.Key_Alt, Qt.Key_AltGr, Qt.Key_Meta,
    Qt.Key_Super_L, Qt.Key_Super_R, Qt.Key_Hyper_L, Qt.Key_Hyper_R,
    Qt.Key_CapsLock, Qt.Key_NumLock, Qt.Key_ScrollLock, Qt.Key_Mode_switch
]

function isModifierAlone(key) {
    return modifierKeys.indexOf(key) >= 0
}

