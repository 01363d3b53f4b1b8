/*
 * Presents a lap of m_lapRows model rows followed by m_tail repeated ones, and turns changes of
 * the model into changes of both parts. Insertions, removals and resets come as pairs of signals:
 * the first opens the change here, the second updates the counts and closes it. After an insertion
 * or a removal the tail is then put right in changes of its own. A tail exists only while the lap
 * has rows, which modelRow() relies on.
 */
#include "loopingrows.h"

#include <algorithm>

LoopingRows::LoopingRows(QObject *parent)
    : QAbstractListModel(parent)
{}

void LoopingRows::setSourceModel(QAbstractItemModel *model)
{
    if (model == m_model)
        return;
    beginResetModel();
    if (m_model)
        m_model->disconnect(this);
    m_model = model;
    if (m_model) {
        connect(m_model, &QAbstractItemModel::dataChanged, this,
                &LoopingRows::forwardChangedValues);
        connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                &LoopingRows::aboutToInsert);
        connect(m_model, &QAbstractItemModel::rowsInserted, this, &LoopingRows::inserted);
        connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                &LoopingRows::aboutToRemove);
        connect(m_model, &QAbstractItemModel::rowsRemoved, this, &LoopingRows::removed);
        // Rows that trade places are rare enough to be taken as a new list.
        connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &LoopingRows::beginReset);
        connect(m_model, &QAbstractItemModel::modelReset, this, &LoopingRows::endReset);
        connect(m_model, &QAbstractItemModel::rowsAboutToBeMoved, this, &LoopingRows::beginReset);
        connect(m_model, &QAbstractItemModel::rowsMoved, this, &LoopingRows::endReset);
        connect(m_model, &QAbstractItemModel::layoutAboutToBeChanged, this,
                &LoopingRows::beginReset);
        connect(m_model, &QAbstractItemModel::layoutChanged, this, &LoopingRows::endReset);
        connect(m_model, &QObject::destroyed, this, [this] { setSourceModel(nullptr); });
    }
    // Both counts are set before endResetModel(), when the view asks for the rows again; the lap
    // comes first because wantedTail() reads it.
    m_lapRows = m_model ? m_model->rowCount() : 0;
    m_tail = wantedTail();
    endResetModel();
    emit sourceModelChanged();
    emit lapRowsChanged();
}

void LoopingRows::setLooping(bool looping)
{
    if (looping == m_looping)
        return;
    m_looping = looping;
    // matchTail() reads the new flag through wantedTail(), so the flag is set before it.
    matchTail();
    emit loopingChanged();
}

void LoopingRows::setRepeated(int repeated)
{
    // A negative count would make the list shorter than its lap, so it is taken as no repeated
    // rows.
    repeated = std::max(0, repeated);
    if (repeated == m_repeated)
        return;
    m_repeated = repeated;
    matchTail();
    emit repeatedChanged();
}

int LoopingRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_lapRows + m_tail;
}

int LoopingRows::modelRow(int row) const
{
    if (row < 0 || row >= m_lapRows + m_tail)
        return -1;
    // With a lap of 5 and a tail of 7, rows 5 and 10 both show model row 0, and row 11, the last,
    // shows row 1. An empty lap has no tail, so the check above returns before the modulo could
    // divide by zero.
    return row < m_lapRows ? row : (row - m_lapRows) % m_lapRows;
}

QVariant LoopingRows::data(const QModelIndex &index, int role) const
{
    const int row = modelRow(index.row());
    if (row < 0 || !m_model)
        return QVariant();
    return m_model->data(m_model->index(row, 0), role);
}

QHash<int, QByteArray> LoopingRows::roleNames() const
{
    return m_model ? m_model->roleNames() : QHash<int, QByteArray>();
}

int LoopingRows::wantedTail() const
{
    // The tail is not cut to the length of the lap: a longer one goes round the model again.
    return m_looping && m_lapRows > 0 ? m_repeated : 0;
}

void LoopingRows::matchTail()
{
    const int wanted = wantedTail();
    // With a lap of 5, going from 2 repeated rows to 4 inserts rows 7 and 8; going from 4 to 1
    // removes rows 6 to 8. The rows that stay are not signalled.
    if (wanted > m_tail) {
        beginInsertRows(QModelIndex(), m_lapRows + m_tail, m_lapRows + wanted - 1);
        m_tail = wanted;
        endInsertRows();
    } else if (wanted < m_tail) {
        beginRemoveRows(QModelIndex(), m_lapRows + wanted, m_lapRows + m_tail - 1);
        m_tail = wanted;
        endRemoveRows();
    }
}

void LoopingRows::forwardChangedValues(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                       const QVector<int> &roles)
{
    const int first = topLeft.row();
    const int last = bottomRight.row();
    emit dataChanged(index(first), index(last), roles);
    // The repeated rows that show them, round the lap as often as it takes.
    for (int lap = 0; m_lapRows > 0 && first + lap < m_tail; lap += m_lapRows) {
        // With a lap of 3 and a tail of 7, a change of model rows 1 and 2 is signalled again for
        // rows 4 to 5 and 7 to 8. The minimum cuts a range that would run past the end of the
        // tail.
        const int tailLast = std::min(last + lap, m_tail - 1);
        emit dataChanged(index(m_lapRows + first + lap), index(m_lapRows + tailLast), roles);
    }
}

void LoopingRows::aboutToInsert(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    // The lap stands first in the loop, so the model's row numbers hold here unchanged.
    beginInsertRows(QModelIndex(), first, last);
}

void LoopingRows::inserted(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    // The count changes between the begin and end calls, so that rowCount() is right once the view
    // hears of the insertion.
    m_lapRows += last - first + 1;
    endInsertRows();
    emit lapRowsChanged();
    // The tail keeps its old length while its shifted rows are replaced. matchTail() then matters
    // for a list that was empty: its first rows bring the tail it lacked.
    replaceShiftedTail(first);
    matchTail();
}

void LoopingRows::aboutToRemove(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    // A lap of no rows has nothing to repeat: the repeated rows go first.
    if (last - first + 1 == m_lapRows && m_tail > 0) {
        // This removal is complete before the model's own is opened below, as one change must end
        // before the next begins.
        beginRemoveRows(QModelIndex(), m_lapRows, m_lapRows + m_tail - 1);
        m_tail = 0;
        endRemoveRows();
    }
    beginRemoveRows(QModelIndex(), first, last);
}

void LoopingRows::removed(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    m_lapRows -= last - first + 1;
    endRemoveRows();
    emit lapRowsChanged();
    replaceShiftedTail(first);
    matchTail();
}

void LoopingRows::replaceShiftedTail(int first)
{
    // The repeated rows before `first` still show the rows they showed. The
    // others may now show rows of another type, which a delegate made for
    // one type cannot show: they go and come again.
    if (first >= m_tail || m_lapRows == 0)
        return;
    // With a lap now of 11 rows, a tail of 4 and a change at model row 1, row 11 stays while rows
    // 12 to 14 are removed and inserted again. m_tail shrinks in between, so that the row count
    // agrees with each signal.
    const int tail = m_tail;
    beginRemoveRows(QModelIndex(), m_lapRows + first, m_lapRows + tail - 1);
    m_tail = first;
    endRemoveRows();
    beginInsertRows(QModelIndex(), m_lapRows + first, m_lapRows + tail - 1);
    m_tail = tail;
    endInsertRows();
}

void LoopingRows::beginReset()
{
    beginResetModel();
}

void LoopingRows::endReset()
{
    // Moves and layout changes end here too, so the count is read afresh rather than worked out
    // from the signal.
    m_lapRows = m_model ? m_model->rowCount() : 0;
    m_tail = wantedTail();
    endResetModel();
    emit lapRowsChanged();
}
