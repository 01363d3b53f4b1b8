#pragma once

#include <QVector>

// The rows of the list that the scene shows: the rows from its top row down,
// where one column shows the list, or the rows each column shows, side by
// side, each its own share of the list. Places in the rows of the model.
class ShownRows
{
public:
    ShownRows() = default;
    // In any order; a row shown twice counts once.
    explicit ShownRows(QVector<int> rows);
    // `rows` rows from `top` on, round a list of `count` rows.
    static ShownRows window(int count, int top, int rows);

    const QVector<int> &rows() const { return m_rows; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    bool contains(int row) const;
    // How far `row` is below the nearest shown row above it, round a list of
    // `count` rows: 0 for a shown row, 1 for the row that comes next into
    // sight; `count` when nothing is shown.
    int below(int row, int count) const;
    // How far `row` is above the nearest shown row below it, round the list.
    int above(int row, int count) const;

private:
    // Ascending, each once.
    QVector<int> m_rows;
};
