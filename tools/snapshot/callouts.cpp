/*
 * Finds one row of a list in a live Qt Quick scene and marks its parts with numbers in a picture
 * of that scene. Callouts::find searches the item tree by object name and stores the row's and
 * parts' rectangles in scene units; Callouts::draw then works from those rectangles and the
 * picture alone, without touching the items. find must therefore have succeeded before draw, on a
 * scene that still looks as it does in the picture.
 */
#include "callouts.h"

#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <numeric>

namespace {

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// What the audience sees of it: shown, not transparent, with a size, inside
// the window.
bool onScreen(const QQuickItem *item)
{
    if (!item->isVisible() || item->opacity() <= 0 || item->width() <= 0 || item->height() <= 0)
        return false;
    const QRectF window(QPointF(0, 0), item->window()->size());
    // The whole item must fit, so a row's part that is half scrolled out does not count. The item
    // must belong to a window.
    return window.contains(sceneRect(item));
}

void collectNamed(QQuickItem *item, const QString &name, QVector<QQuickItem *> &found)
{
    if (item->objectName() == name && onScreen(item))
        found.append(item);
    for (QQuickItem *child : item->childItems())
        collectNamed(child, name, found);
}

// The delegate a part belongs to: the item the list's flickable holds.
QQuickItem *rowOf(QQuickItem *item)
{
    // Climbs until the grandparent is a flickable: its direct child is the content item, and that
    // one's children are the rows. Gives null for an item outside any flickable.
    for (QQuickItem *row = item; row && row->parentItem(); row = row->parentItem()) {
        const QQuickItem *content = row->parentItem();
        if (content->parentItem() && content->parentItem()->inherits("QQuickFlickable"))
            return row;
    }
    return nullptr;
}

} // namespace

// On failure error holds the reason and found may be partly filled, so it is fit for draw only
// after true.
bool Callouts::find(QQuickItem *root, const QStringList &names, int rowIndex, Callouts &found,
                    QString &error)
{
    QVector<QQuickItem *> firsts;
    if (!names.isEmpty())
        collectNamed(root, names.first(), firsts);
    // Drops items of the same name that stand outside a list.
    firsts.erase(
        std::remove_if(firsts.begin(), firsts.end(), [](QQuickItem *item) { return !rowOf(item); }),
        firsts.end());
    // The item tree need not follow the order on screen, so rows are counted by their top edge.
    std::sort(firsts.begin(), firsts.end(),
              [](QQuickItem *a, QQuickItem *b) { return sceneRect(a).top() < sceneRect(b).top(); });
    // An empty list of names also ends here, as it leaves firsts empty. The message counts rows
    // from 1, the index from 0.
    if (rowIndex < 0 || rowIndex >= firsts.size()) {
        error = QStringLiteral("no row %1 shows \"%2\" on screen")
                    .arg(rowIndex + 1)
                    .arg(names.value(0));
        return false;
    }
    QQuickItem *row = rowOf(firsts.at(rowIndex));
    found.m_row = sceneRect(row);
    found.m_sceneWidth = row->window()->width();
    found.m_parts.clear();
    for (const QString &name : names) {
        QVector<QQuickItem *> parts;
        collectNamed(row, name, parts);
        if (parts.isEmpty()) {
            error = QStringLiteral("the row shows no \"%1\"").arg(name);
            return false;
        }
        found.m_parts.append(sceneRect(parts.first()));
    }
    return true;
}

QImage Callouts::draw(const QImage &picture) const
{
    // The picture's pixels may be more than the scene's (a high-density
    // screen): everything below is drawn in the scene's units.
    const qreal scale = picture.width() / std::max<qreal>(1, m_sceneWidth);
    // A row 54 high gives discs of radius 16.2 and a band of 44.4, with 6 units free above and
    // below them; 11 is the least radius.
    const qreal radius = std::max<qreal>(11, m_row.height() * 0.3);
    const qreal band = 2 * radius + 12;
    const QRectF row(0, m_row.top(), m_sceneWidth, m_row.height());

    // The row alone, under a band that holds the numbers.
    QImage marked(QSizeF(row.width() * scale, (band + row.height()) * scale).toSize(),
                  QImage::Format_ARGB32);
    marked.fill(QColor(48, 48, 48));
    QPainter painter(&marked);
    painter.setRenderHint(QPainter::Antialiasing);
    // Cut out in the picture's own pixels, so it is copied before the painter is scaled.
    const QRectF source(QPointF(row.left() * scale, row.top() * scale), row.size() * scale);
    painter.drawImage(QRectF(QPointF(0, band * scale), source.size()), picture, source);
    painter.scale(scale, scale);
    // After the scaling this shift is in scene units and puts the row's top just below the band,
    // so the stored rectangles can be used unchanged.
    painter.translate(0, band - row.top());

    const QColor ink(216, 27, 96);
    QFont font = painter.font();
    font.setPixelSize(int(radius * 1.2));
    font.setBold(true);
    painter.setFont(font);
    // Left to right, never on top of each other.
    QVector<int> order(m_parts.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [this](int a, int b) { return m_parts[a].center().x() < m_parts[b].center().x(); });
    qreal lastX = -radius * 3;
    const qreal discY = row.top() - band / 2;
    for (int i : order) {
        const QRectF part = m_parts.at(i);
        // With radius 16.2, discs stand at least 36.4 apart: parts centred at 100 and 110 get
        // discs at 100 and 136.4, the second with a slanting line.
        const qreal x = std::max(part.center().x(), lastX + 2 * radius + 4);
        lastX = x;
        painter.setPen(QPen(ink, 3));
        // The disc of the previous turn left a solid brush, which would fill this frame and hide
        // the part.
        painter.setBrush(Qt::NoBrush);
        // Moved in by half the pen's width, so the frame stays within the part.
        painter.drawRect(part.adjusted(1.5, 1.5, -1.5, -1.5));
        painter.drawLine(QPointF(x, discY + radius), QPointF(part.center().x(), part.top() + 1.5));
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(ink);
        painter.drawEllipse(QPointF(x, discY), radius, radius);
        // The number comes from the order of the names, not from the place left to right.
        painter.drawText(QRectF(x - radius, discY - radius, 2 * radius, 2 * radius),
                         Qt::AlignCenter, QString::number(i + 1));
    }
    return marked;
}
