import QtQuick 2.8

// The band behind a row that a new document changed, while it stands out.
// Every row draws its texts over black or over boxes of their own: on this
// blue, white and yellow texts keep a contrast of 7:1 or more, and the band
// itself stands clear of the black rows around it from the back of a hall.
// It is part of the row's picture, so a row drawn into a texture shows it.
Rectangle {
    color: "#0b4fb3"
}
