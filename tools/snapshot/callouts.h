#pragma once

#include <QImage>
#include <QRectF>
#include <QStringList>
#include <QVector>

class QQuickItem;

// Numbered marks on one row of the list, for pictures that explain the
// screen: the picture is cut to the row, under a band where each named part
// of the row gets a number in a disc, in the order of the names, with a line
// down to the part and a frame around it.
class Callouts
{
public:
    // The row: the `rowIndex`-th row from the top (0 the first) that shows
    // an item named names.first(). Every name must be shown in that row.
    static bool find(QQuickItem *root, const QStringList &names, int rowIndex, Callouts &found,
                     QString &error);

    QImage draw(const QImage &picture) const;

private:
    QRectF m_row;
    qreal m_sceneWidth = 1;
    QVector<QRectF> m_parts;
};
