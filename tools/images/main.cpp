/*
 * Draws the whole set of pictures in memory first, each paired with its file name, and then saves
 * them one by one as PNG files. PicturePainter does the drawing; the code here only chooses names,
 * colours and moods. The exit status is 2 for a wrong call, 1 when a picture could not be written
 * and 0 otherwise.
 */
#include "picturepainter.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

// Writes the scene's pictures and the program icon into the folder given on
// the command line (the images/ folder of the sources).
int main(int argc, char *argv[])
{
    // Has to be set before the QGuiApplication is built, which picks its platform plugin then.
    // With "offscreen" the tool runs on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: kolven-draw-images <images folder>\n";
        return 2;
    }
    const QDir folder(args.at(1));

    const QList<QPair<QString, QImage>> pictures = {
        {"plus-white.png", PicturePainter::plus(Qt::white)},
        {"plus-black.png", PicturePainter::plus(Qt::black)},
        {"minus-white.png", PicturePainter::minus(Qt::white)},
        {"minus-black.png", PicturePainter::minus(Qt::black)},
        {"tick.png", PicturePainter::tick()},
        {"adbanner.png", PicturePainter::advertBanner()},
        {"arrowup.png", PicturePainter::arrow(true)},
        {"arrowdown.png", PicturePainter::arrow(false)},
        {"smiley-2.png", PicturePainter::smiley(-2)},
        {"smiley-1.png", PicturePainter::smiley(-1)},
        {"smiley1.png", PicturePainter::smiley(1)},
        {"smiley2.png", PicturePainter::smiley(2)},
        {"greenspot.png", PicturePainter::spot(QColor("#2e7d32"))},
        {"redspot.png", PicturePainter::spot(QColor("#c62828"))},
        {"singlespot.png", PicturePainter::singleSpot()},
        {"trispot.png", PicturePainter::triSpot()},
        {"kolven-viewer.png", PicturePainter::programIcon()},
    };
    int failures = 0;
    for (const auto &picture : pictures) {
        const QString path = folder.filePath(picture.first);
        // One failed write does not stop the rest: each failure is reported and counted.
        if (!picture.second.save(path, "PNG")) {
            QTextStream(stderr) << "cannot write " << path << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
