/*
 * Paints images with QPainter at fixed pixel coordinates, where y grows downwards. Apart from the
 * banner, which starts on opaque white, each picture starts as a transparentImage; beginSmooth
 * then turns on smoothing, and shapes go on from back to front, so later ones cover earlier ones.
 * drawTargetFace is shared by the banner, singleSpot, triSpot and the icon, while drawMouth serves
 * smiley. Nothing is kept between calls, so the order of calls is free, but the banner's text
 * needs a running QGuiApplication for its fonts.
 */
#include "picturepainter.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so without this fill the parts left unpainted would
    // show random content.
    image.fill(Qt::transparent);
    return image;
}

void beginSmooth(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

// The five zones of a target face from the outside in: white, black, blue,
// red, gold, each split in two rings.
void drawTargetFace(QPainter &painter, const QPointF &centre, qreal radius, int zones)
{
    static const QColor colours[] = {QColor("#ffffff"), QColor("#1a1a1a"), QColor("#1e88e5"),
                                     QColor("#e53935"), QColor("#fdd835")};
    // Two rings per zone, taken from the inner end of the colour table. With 3 zones there are 6
    // rings, and the index 5 - 3 + ring / 2 runs 2, 2, 3, 3, 4, 4: blue, red, gold. zones must be
    // at most 5, or the index would start below 0.
    const int rings = zones * 2;
    for (int ring = 0; ring < rings; ++ring) {
        // The largest disc comes first and each smaller one covers its middle, which leaves rings.
        // With radius 96 and 10 rings the radii are 96, 86.4 and so on down to 9.6.
        const qreal r = radius * (rings - ring) / rings;
        const QColor fill = colours[5 - zones + ring / 2];
        painter.setBrush(fill);
        // A dark line would vanish on the black zone, so its rings are outlined in white.
        const QColor line = fill == QColor("#1a1a1a") ? QColor("#ffffff") : QColor("#1a1a1a");
        // The line grows with the face but never gets thinner than one pixel: radius 110 gives
        // 1.1, radius 31 gives 1.
        painter.setPen(QPen(line, qMax<qreal>(1.0, radius / 100.0)));
        painter.drawEllipse(centre, r, r);
    }
    // The small cross at the centre reaches radius / 40 each way, 2.75 pixels for a radius of 110.
    painter.setPen(QPen(QColor("#1a1a1a"), qMax<qreal>(1.0, radius / 100.0)));
    painter.drawLine(QPointF(centre.x() - radius / 40, centre.y()),
                     QPointF(centre.x() + radius / 40, centre.y()));
    painter.drawLine(QPointF(centre.x(), centre.y() - radius / 40),
                     QPointF(centre.x(), centre.y() + radius / 40));
}

// Strokes the mouth with the pen the caller has set, but chooses the brush itself. The coordinates
// belong to smiley's 128 by 128 picture.
void drawMouth(QPainter &painter, int mood)
{
    QPainterPath mouth;
    switch (mood) {
    case 2: // wide open laugh
        mouth.moveTo(34, 74);
        mouth.cubicTo(40, 112, 88, 112, 94, 74);
        mouth.closeSubpath();
        painter.setBrush(QColor("#5d1010"));
        painter.drawPath(mouth);
        return;
    case 1:
        mouth.moveTo(38, 80);
        // The control point lies below the ends (102 against 80), which bends the line down into a
        // smile. For mood -1 it lies above them (78 against 96), which gives the frown.
        mouth.quadTo(64, 102, 90, 80);
        break;
    case -1:
        mouth.moveTo(40, 96);
        mouth.quadTo(64, 78, 88, 96);
        break;
    // Takes -2 and also any value without a case of its own, such as 0.
    default: // dismayed: open, downturned
        mouth.moveTo(38, 102);
        mouth.cubicTo(44, 72, 84, 72, 90, 102);
        mouth.closeSubpath();
        painter.setBrush(QColor("#3b0a0a"));
        painter.drawPath(mouth);
        return;
    }
    // drawPath fills open paths too, so a brush left over from the eyes would turn the line into a
    // solid shape.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(mouth);
}

} // namespace

QImage PicturePainter::plus(const QColor &color)
{
    QImage image = transparentImage(50, 50);
    QPainter painter(&image);
    beginSmooth(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Both bars are centred on the 50 pixel square: 21 + 8 + 21 across and 8 + 34 + 8 along.
    painter.drawRoundedRect(QRectF(21, 8, 8, 34), 2, 2);
    painter.drawRoundedRect(QRectF(8, 21, 34, 8), 2, 2);
    return image;
}

QImage PicturePainter::minus(const QColor &color)
{
    QImage image = transparentImage(50, 50);
    QPainter painter(&image);
    beginSmooth(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The same rectangle as the level bar in plus, so the two signs line up when one replaces the
    // other.
    painter.drawRoundedRect(QRectF(8, 21, 34, 8), 2, 2);
    return image;
}

QImage PicturePainter::tick()
{
    QImage image = transparentImage(50, 50);
    QPainter painter(&image);
    beginSmooth(painter);
    // The painter's default brush is empty, so the open path below is only stroked and not filled.
    painter.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    path.moveTo(9, 26);
    path.lineTo(20, 38);
    path.lineTo(41, 11);
    painter.drawPath(path);
    return image;
}

QImage PicturePainter::advertBanner()
{
    QImage image(1400, 800, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    beginSmooth(painter);

    painter.setPen(QPen(QColor("#9e9e9e"), 8, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(40, 40, 1320, 720), 40, 40);

    drawTargetFace(painter, QPointF(700, 230), 110, 5);

    QFont font;
    font.setFamily(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // A size in pixels keeps the text the same height whatever resolution the platform reports; a
    // size in points would depend on it.
    font.setPixelSize(88);
    painter.setFont(font);
    painter.setPen(QColor("#263238"));
    painter.drawText(QRectF(60, 370, 1280, 120), Qt::AlignCenter,
                     QStringLiteral("Votre bannière ici"));

    font.setBold(false);
    font.setPixelSize(44);
    // The painter holds its own copy of the font, so changes to the variable count only after it
    // is set again.
    painter.setFont(font);
    painter.setPen(QColor("#546e7a"));
    painter.drawText(QRectF(60, 500, 1280, 200), Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("Organisateurs : choisissez votre propre image\n"
                                    "dans le panneau « Annonce » (touche quelconque)"));
    return image;
}

QImage PicturePainter::arrow(bool up)
{
    QImage image = transparentImage(128, 128);
    QPainter painter(&image);
    beginSmooth(painter);
    QPainterPath head;
    if (up) {
        head.moveTo(64, 12);
        head.lineTo(116, 72);
        head.lineTo(84, 72);
        head.lineTo(84, 116);
        head.lineTo(44, 116);
        head.lineTo(44, 72);
        head.lineTo(12, 72);
    } else {
        // The up arrow mirrored about the middle line, y becoming 128 - y: 12 turns into 116, 72
        // into 56. A change to one outline needs the same change in the other.
        head.moveTo(64, 116);
        head.lineTo(116, 56);
        head.lineTo(84, 56);
        head.lineTo(84, 12);
        head.lineTo(44, 12);
        head.lineTo(44, 56);
        head.lineTo(12, 56);
    }
    head.closeSubpath();
    const QColor fill = up ? QColor("#1e88e5") : QColor("#fb8c00");
    painter.setPen(QPen(fill.darker(130), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(head);
    return image;
}

QImage PicturePainter::smiley(int mood)
{
    QImage image = transparentImage(128, 128);
    QPainter painter(&image);
    beginSmooth(painter);
    // Only the sign of the mood counts here: above 0 the ground is green, otherwise red.
    const QColor ground = mood > 0 ? QColor("#43a047") : QColor("#e53935");
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawRoundedRect(QRectF(4, 4, 120, 120), 24, 24);

    painter.setBrush(QColor("#ffeb3b"));
    painter.setPen(QPen(QColor("#5d4037"), 3));
    painter.drawEllipse(QPointF(64, 64), 50, 50);

    painter.setBrush(QColor("#3e2723"));
    painter.setPen(Qt::NoPen);
    if (mood == 2) {
        // laughing: closed, upturned eyes
        painter.setPen(QPen(QColor("#3e2723"), 5, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        // drawArc counts angles in sixteenths of a degree, anticlockwise from three o'clock, so
        // 180 * 16 draws the upper half of the ellipse.
        painter.drawArc(QRectF(36, 44, 18, 14), 0, 180 * 16);
        painter.drawArc(QRectF(74, 44, 18, 14), 0, 180 * 16);
    } else {
        painter.drawEllipse(QPointF(46, 52), 6, 8);
        painter.drawEllipse(QPointF(82, 52), 6, 8);
    }
    if (mood == -2) {
        // dismayed: brows raised at the middle
        painter.setPen(QPen(QColor("#3e2723"), 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(34, 40), QPointF(52, 32));
        painter.drawLine(QPointF(94, 40), QPointF(76, 32));
    }
    // Must follow the eyes and brows, which leave other pens behind, or none at all for moods -1
    // and 1; drawMouth relies on this one.
    painter.setPen(QPen(QColor("#3e2723"), 5, Qt::SolidLine, Qt::RoundCap));
    drawMouth(painter, mood);
    return image;
}

QImage PicturePainter::spot(const QColor &color)
{
    QImage image = transparentImage(128, 128);
    QPainter painter(&image);
    beginSmooth(painter);
    // The gradient's centre sits up and left of the disc's centre at 64, 64, so the light seems to
    // fall from there. Parts of the disc more than 70 pixels from it keep the plain colour.
    QRadialGradient gradient(QPointF(50, 46), 70);
    gradient.setColorAt(0, color.lighter(150));
    gradient.setColorAt(1, color);
    painter.setPen(QPen(color.darker(140), 3));
    painter.setBrush(gradient);
    painter.drawEllipse(QPointF(64, 64), 58, 58);
    return image;
}

QImage PicturePainter::singleSpot()
{
    QImage image = transparentImage(200, 200);
    QPainter painter(&image);
    beginSmooth(painter);
    drawTargetFace(painter, QPointF(100, 100), 96, 5);
    return image;
}

QImage PicturePainter::triSpot()
{
    QImage image = transparentImage(200, 200);
    QPainter painter(&image);
    beginSmooth(painter);
    // A pale large face behind three small three-zone faces in a column.
    painter.setOpacity(0.35);
    drawTargetFace(painter, QPointF(100, 100), 96, 5);
    // Without this reset the small faces would come out pale as well.
    painter.setOpacity(1.0);
    // The centres lie at y 34, 100 and 166. With radius 31 the faces span 3 to 197 and leave 4
    // pixels between neighbours.
    for (int k = 0; k < 3; ++k)
        drawTargetFace(painter, QPointF(100, 34 + k * 66), 31, 3);
    return image;
}

QImage PicturePainter::programIcon()
{
    QImage image = transparentImage(256, 256);
    QPainter painter(&image);
    beginSmooth(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor("#101820"));
    painter.drawRoundedRect(QRectF(8, 8, 240, 240), 40, 40);
    // A screen band with rows, and a target face in its corner.
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(28, 40, 200, 28));
    // Rows start at y 84, 120, 156 and 192, and their grey bars shrink from 90 to 54 wide, so the
    // lower ones end left of the target face, whose edge is at x 136.
    for (int row = 0; row < 4; ++row) {
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(28, 84 + row * 36, 28, 26));
        painter.setBrush(QColor("#cfd8dc"));
        painter.drawRect(QRectF(64, 92 + row * 36, 90 - row * 12, 10));
        painter.setBrush(Qt::cyan);
        painter.drawRect(QRectF(196, 84 + row * 36, 32, 24));
    }
    // Drawn last because it covers much of the two lowest cyan boxes.
    drawTargetFace(painter, QPointF(184, 192), 48, 5);
    return image;
}
