#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Draws every picture of the scene with QPainter, so that the artwork can be
// rebuilt byte for byte from the sources.
class PicturePainter
{
public:
    static QImage plus(const QColor &color);
    static QImage minus(const QColor &color);
    static QImage tick();
    static QImage advertBanner();
    static QImage arrow(bool up);
    // mood: -2 dismayed, -1 sad, 1 smiling, 2 laughing.
    static QImage smiley(int mood);
    static QImage spot(const QColor &color);
    static QImage singleSpot();
    static QImage triSpot();
    static QImage programIcon();
};
