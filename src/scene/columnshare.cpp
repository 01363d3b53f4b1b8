/*
 * Presents one column's part of a longer list model, for a list spread over several columns.
 * m_rows maps each row of this model to a source row, or to kBlank for a filler. layout() works
 * out which source rows the column should hold; reset() rebuilds m_rows whole, while matchWanted()
 * reaches the same rows by removals and insertions. m_rows must be renumbered to the source's
 * current rows before matchWanted() runs. followTopRow() derives the rows on screen and the
 * category subtitle from the view's position.
 */
#include "columnshare.h"

#include "model/roles.h"
#include "model/rowtype.h"
#include "model/subtitlefollower.h"

#include <algorithm>

ColumnShare::ColumnShare(QObject *parent)
    : QAbstractListModel(parent)
{}

void ColumnShare::setSourceModel(QAbstractItemModel *model)
{
    if (model == m_model)
        return;
    // Signals of the former model would otherwise go on changing m_rows, whose numbers now belong
    // to another list.
    if (m_model)
        m_model->disconnect(this);
    m_model = model;
    if (m_model) {
        connect(m_model, &QAbstractItemModel::dataChanged, this,
                &ColumnShare::forwardChangedValues);
        connect(m_model, &QAbstractItemModel::rowsInserted, this, &ColumnShare::inserted);
        connect(m_model, &QAbstractItemModel::rowsRemoved, this, &ColumnShare::removed);
        // Rows that trade places are rare enough to be taken as a new list.
        connect(m_model, &QAbstractItemModel::modelReset, this, &ColumnShare::reset);
        connect(m_model, &QAbstractItemModel::rowsMoved, this, &ColumnShare::reset);
        connect(m_model, &QAbstractItemModel::layoutChanged, this, &ColumnShare::reset);
        connect(m_model, &QObject::destroyed, this, [this] { setSourceModel(nullptr); });
    }
    reset();
    emit sourceModelChanged();
}

void ColumnShare::setColumn(int column)
{
    // Just the lower end is bounded here; layout() holds the column to the last one, so the column
    // may be set before the number of columns.
    column = std::max(0, column);
    if (column == m_column)
        return;
    m_column = column;
    reset();
    emit columnChanged();
}

void ColumnShare::setColumns(int columns)
{
    columns = std::max(1, columns);
    if (columns == m_columns)
        return;
    m_columns = columns;
    reset();
    emit columnsChanged();
}

void ColumnShare::setLooping(bool looping)
{
    if (looping == m_looping)
        return;
    m_looping = looping;
    reset();
    emit loopingChanged();
}

void ColumnShare::setTailRows(int rows)
{
    rows = std::max(0, rows);
    if (rows == m_tailRows)
        return;
    m_tailRows = rows;
    reset();
    emit tailRowsChanged();
}

void ColumnShare::setCapacity(int rows)
{
    rows = std::max(0, rows);
    if (rows == m_capacity)
        return;
    m_capacity = rows;
    // Capacity can move where a column starts but leaves most of the mapping meaningful, so rows
    // are added and removed instead of resetting the view.
    matchWanted();
    emit capacityChanged();
}

int ColumnShare::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int ColumnShare::sourceRow(int row) const
{
    return row >= 0 && row < m_rows.size() ? std::max(kBlank, m_rows.at(row)) : kBlank;
}

QVariant ColumnShare::data(const QModelIndex &index, int role) const
{
    const int row = sourceRow(index.row());
    if (row >= 0 && m_model)
        return m_model->data(m_model->index(row, 0), role);
    // A filler row has no source to ask: it answers its row type and gives an invalid value for
    // other roles.
    if (index.row() >= 0 && index.row() < m_rows.size() && role == Roles::RowType)
        return int(RowType::Blank);
    return QVariant();
}

QHash<int, QByteArray> ColumnShare::roleNames() const
{
    return m_model ? m_model->roleNames() : QHash<int, QByteArray>();
}

void ColumnShare::setRowsOnScreen(int rows)
{
    if (rows == m_rowsOnScreen)
        return;
    m_rowsOnScreen = rows;
    emit rowsOnScreenChanged();
    updateShownRows();
}

void ColumnShare::updateShownRows()
{
    QVector<int> shown;
    const int count = m_rows.size();
    const int rows = std::min(m_rowsOnScreen, count);
    shown.reserve(std::max(0, rows));
    for (int i = 0; i < rows; ++i) {
        // A looping column wraps: with 10 rows, top row 8 and 4 rows on screen, it shows 8, 9, 0
        // and 1. An empty column never gets here, so the modulo does not divide by zero.
        const int at = m_looping ? (m_topRow + i) % count : m_topRow + i;
        const int source = at < count ? sourceRow(at) : kBlank;
        if (source >= 0)
            shown.append(source);
    }
    if (shown == m_shownRows)
        return;
    m_shownRows = shown;
    emit shownRowsChanged();
}

void ColumnShare::followTopRow(int row)
{
    m_topRow = std::max(0, row);
    updateShownRows();
    if (m_rows.isEmpty())
        return;
    // The subtitle follows the row below the top one. Past the end, or for a negative top row,
    // that is row 0.
    const int below = row + 1 >= m_rows.size() || row < 0 ? 0 : row + 1;
    const QModelIndex at = index(below);
    const QString before = m_subtitle;
    // After a step of one row down, a row that names no category leaves the subtitle as it was.
    // After a jump the old subtitle may belong elsewhere, so it is looked up again.
    const bool next = below == m_followed + 1;
    m_followed = below;
    if (!SubtitleFollower::follow(at.data(Roles::RowType).toInt(), at.data(Roles::Name).toString(),
                                  m_subtitle) &&
        !next) {
        // A column starts, or starts its lap again, among the rows of a
        // category whose heading is in an earlier column, or out of sight:
        // the nearest heading or blank row above names it.
        m_subtitle.clear();
        for (int source = sourceRow(below) - 1; source >= 0 && m_model; --source) {
            const QModelIndex above = m_model->index(source, 0);
            if (SubtitleFollower::follow(above.data(Roles::RowType).toInt(),
                                         above.data(Roles::Name).toString(), m_subtitle))
                break;
        }
    }
    if (m_subtitle != before)
        emit subtitleChanged();
}

bool ColumnShare::isHeading(int row) const
{
    // toInt() of an invalid value is 0, which could pass for a real row type, so validity is
    // tested first.
    const QVariant type = m_model->index(row, 0).data(Roles::RowType);
    return type.isValid() && (type.toInt() == RowType::Categ || type.toInt() == RowType::Title);
}

QVector<int> ColumnShare::columnStarts(int shared) const
{
    // The share is rounded up: 10 rows over 3 columns give 4, and the even starts are 0, 4 and 8,
    // with 10 closing the last column.
    const int share = (shared + m_columns - 1) / m_columns;
    QVector<int> starts(m_columns + 1, shared);
    starts[0] = 0;
    for (int column = 1; column < m_columns; ++column) {
        const int even = std::min(shared, column * share);
        // Never a whole column of headings moved on: the column keeps its
        // first row.
        int start = even;
        // Headings that would end the previous column move to the top of this one. With an even
        // start of 4 and a heading at row 3, the column starts at 3. The previous column keeps at
        // least one row.
        while (start < shared && start > starts.at(column - 1) + 1 && isHeading(start - 1))
            --start;
        // The next column can only start at its even place or earlier, so this is the most this
        // column may have to hold. With an even start of 4, a start moved to 3 and an end of 8, it
        // needs 5 rows; a capacity of 4 puts it back at 4.
        const int end = column + 1 == m_columns ? shared : std::min(shared, (column + 1) * share);
        const bool room = m_looping || m_capacity == 0 || end - start <= m_capacity;
        starts[column] = room ? start : even;
    }
    return starts;
}

ColumnShare::Layout ColumnShare::layout() const
{
    const int count = m_model ? m_model->rowCount() : 0;
    const bool level = m_looping && m_columns > 1;
    const int column = std::min(m_column, m_columns - 1);
    // The tail is taken out of the shared rows and repeated in each column. With 12 rows, a tail
    // of 2 and 3 columns, 10 rows are shared; without headings to move, the last column holds rows
    // 8 and 9, two blanks, then 10 and 11, six rows like the others.
    const int tail = level ? std::min(m_tailRows, count) : 0;
    const int shared = count - tail;
    const QVector<int> starts = columnStarts(shared);
    Layout layout;
    layout.first = starts.at(column);
    layout.last = starts.at(column + 1);
    // A column of a looping list ends its lap where the others end theirs:
    // with the longest share.
    int lap = 0;
    for (int other = 0; other < m_columns; ++other)
        lap = std::max(lap, starts.at(other + 1) - starts.at(other));
    layout.blanks = level ? lap - (layout.last - layout.first) : 0;
    layout.tailFirst = shared;
    layout.tailLast = count;
    return layout;
}

QVector<int> ColumnShare::wantedRows(const Layout &layout)
{
    QVector<int> rows;
    rows.reserve(layout.last - layout.first + layout.blanks + layout.tailLast - layout.tailFirst);
    for (int row = layout.first; row < layout.last; ++row)
        rows.append(row);
    rows.insert(rows.size(), layout.blanks, kBlank);
    for (int row = layout.tailFirst; row < layout.tailLast; ++row)
        rows.append(row);
    return rows;
}

void ColumnShare::matchWanted()
{
    const Layout wanted = layout();
    m_layout = wanted;
    // The rows of the model a column shows stay in order, its blank rows
    // between its share and the tail: those it keeps are already in the
    // order of the wanted ones once the others are gone. Blank rows are kept
    // as far as the column still wants them.
    int blanksKept = 0;
    // It counts the blanks it has let through, so it must be called once per row, in order.
    const auto keeps = [&](int row) {
        if (row == kBlank)
            return blanksKept++ < wanted.blanks;
        return (row >= wanted.first && row < wanted.last) ||
               (row >= wanted.tailFirst && row < wanted.tailLast);
    };
    QVector<bool> kept(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        kept[i] = keeps(m_rows.at(i));
    // Runs are removed from the end backwards, so the positions in `kept` still match m_rows for
    // the rows yet to be visited.
    for (int end = m_rows.size(); end > 0;) {
        if (kept.at(end - 1)) {
            --end;
            continue;
        }
        int begin = end - 1;
        while (begin > 0 && !kept.at(begin - 1))
            --begin;
        beginRemoveRows(QModelIndex(), begin, end - 1);
        m_rows.remove(begin, end - begin);
        endRemoveRows();
        end = begin;
    }
    const QVector<int> rows = wantedRows(wanted);
    for (int at = 0; at < rows.size();) {
        if (at < m_rows.size() && m_rows.at(at) == rows.at(at)) {
            ++at;
            continue;
        }
        // The run of wanted rows up to the next one the column shows.
        int end = at + 1;
        // If the column shows 3, 4, 7 and wants 3 to 7, the run 5, 6 goes in as one insertion
        // before 7. When no shown row is left, the rest is appended.
        if (at < m_rows.size()) {
            while (end < rows.size() && rows.at(end) != m_rows.at(at))
                ++end;
        } else {
            end = rows.size();
        }
        beginInsertRows(QModelIndex(), at, end - 1);
        m_rows.insert(at, end - at, kBlank);
        std::copy(rows.cbegin() + at, rows.cbegin() + end, m_rows.begin() + at);
        endInsertRows();
        at = end;
    }
}

void ColumnShare::reset()
{
    // The row followed next is 0 or more and so never equals this plus one, which makes
    // followTopRow() look the category up afresh.
    m_followed = -2;
    beginResetModel();
    m_layout = layout();
    m_rows = wantedRows(m_layout);
    endResetModel();
    // The view reports its top row only when it changes: a new list, which
    // starts at the same top row, names its category from the start.
    followTopRow(m_topRow);
}

void ColumnShare::forwardChangedValues(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                       const QVector<int> &roles)
{
    const int first = topLeft.row();
    const int last = bottomRight.row();
    for (int at = 0; at < m_rows.size(); ++at) {
        if (m_rows.at(at) < first || m_rows.at(at) > last)
            continue;
        // Neighbouring rows are reported together as long as their source rows are consecutive. If
        // source rows 0 to 20 change and the column holds 4, 5, a blank and 10, two signals go
        // out, for rows 0 to 1 and for row 3.
        int end = at + 1;
        while (end < m_rows.size() && m_rows.at(end) == m_rows.at(end - 1) + 1 &&
               m_rows.at(end) <= last)
            ++end;
        emit dataChanged(index(at), index(end - 1), roles);
        at = end - 1;
    }
    // A row that becomes a heading, or stops being one, may move where a
    // column starts.
    if ((roles.isEmpty() || roles.contains(Roles::RowType)) && !(layout() == m_layout))
        matchWanted();
}

void ColumnShare::inserted(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    const int count = last - first + 1;
    // The rows held keep pointing at the same entries: with two rows inserted at 5, the numbers 4,
    // 5, 6 become 4, 7, 8. matchWanted() then fits the column to its new share.
    for (int &row : m_rows) {
        if (row >= first)
            row += count;
    }
    matchWanted();
}

void ColumnShare::removed(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    const int count = last - first + 1;
    // Removing rows 2 to 3 turns 1, 2, 3, 4 into 1, kGone, kGone, 2. The mark keeps a removed row
    // from being mistaken for the one that took its number, and matchWanted() then drops it.
    for (int &row : m_rows) {
        if (row > last)
            row -= count;
        else if (row >= first)
            row = kGone;
    }
    matchWanted();
}
