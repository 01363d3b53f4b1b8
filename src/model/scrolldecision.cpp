#include "scrolldecision.h"

#include <QDebug>

bool ScrollDecision::decide(int rows, int rowHeight, int areaHeight, bool scrolling)
{
    // 64 bits: a hand-edited row height times a long list must not overflow.
    const qint64 surface = qint64(rows) * rowHeight;
    qDebug() << "# rows:" << rows << " rowHeight:" << rowHeight << " areaHeight:" << areaHeight
             << " surface:" << surface;
    const bool overflows = surface > areaHeight;
    if (overflows && !scrolling)
        qDebug() << "It is NOT scrolling => go scroll !";
    if (!overflows && scrolling)
        qDebug() << "It is scrolling => stop scroll !";
    return overflows;
}
