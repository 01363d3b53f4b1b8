// kolven-picture-diff: compares two pictures pixel for pixel and says how
// many pixels differ, by how much at most, and where the first one is; with
// a third path, writes the pixels that differ in white on black.
//
// usage: kolven-picture-diff A.png B.png [DIFF.png]
// exit:  0 the same pixels, 1 different pixels or sizes, 2 unreadable

#include <QCoreApplication>
#include <QImage>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() < 3 || args.size() > 4) {
        QTextStream(stderr) << "usage: kolven-picture-diff A.png B.png [DIFF.png]\n";
        return 2;
    }
    const QImage a = QImage(args.at(1)).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(args.at(2)).convertToFormat(QImage::Format_RGB32);
    if (a.isNull() || b.isNull()) {
        QTextStream(stderr) << "cannot read " << (a.isNull() ? args.at(1) : args.at(2)) << "\n";
        return 2;
    }
    if (a.size() != b.size()) {
        out << "sizes differ: " << a.width() << "x" << a.height() << " and " << b.width() << "x"
            << b.height() << "\n";
        return 1;
    }
    QImage diff(a.size(), QImage::Format_RGB32);
    diff.fill(Qt::black);
    qint64 differing = 0;
    int largest = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < a.height(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (lineA[x] == lineB[x])
                continue;
            if (differing++ == 0)
                first = QPoint(x, y);
            largest = std::max({largest, std::abs(qRed(lineA[x]) - qRed(lineB[x])),
                                std::abs(qGreen(lineA[x]) - qGreen(lineB[x])),
                                std::abs(qBlue(lineA[x]) - qBlue(lineB[x]))});
            diff.setPixel(x, y, qRgb(255, 255, 255));
        }
    }
    out << differing << " pixels differ";
    if (differing > 0)
        out << ", by " << largest << " at most, the first at " << first.x() << "," << first.y();
    out << "\n";
    if (args.size() == 4 && differing > 0)
        diff.save(args.at(3));
    return differing > 0 ? 1 : 0;
}
