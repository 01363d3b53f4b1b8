#pragma once

#include "displayrow.h"

#include <QVector>

// Lines up the rows of a new results document with the rows on screen, so
// that the list can be told what really changed instead of being rebuilt:
// rows equal in both stay, rows of the same type at the same place in the
// ranking are kept and change their values, the rest is removed or inserted.
//
// Rows that are equal and occur once on each side anchor the alignment (an
// archer whose row did not change keeps it even when rows are inserted above);
// between two anchors, rows are paired by type in order (after a volley most
// rows keep their place and change their scores).
class RowDiff
{
public:
    // A kept row: its place before and after.
    struct Pair
    {
        int before;
        int after;
    };
    // Rows removed and inserted at one place; `before` and `after` are the
    // places of the first row in the old and the new rows.
    struct Hunk
    {
        int before;
        int removed;
        int after;
        int inserted;
    };

    // A kept row whose values changed: its place in the new rows and the
    // roles that changed.
    struct Change
    {
        int after;
        QVector<int> roles;
    };

    // Both lists must outlive the alignment.
    RowDiff(const DisplayRows &before, const DisplayRows &after);

    // In ascending order on both sides.
    const QVector<Pair> &kept() const { return m_kept; }
    // In ascending order, none empty.
    QVector<Hunk> hunks() const;
    // What a new document changed in the rows it keeps, in ascending order.
    QVector<Change> changes() const;

private:
    void align(int beforeBegin, int beforeEnd, int afterBegin, int afterEnd, int depth);
    bool anchorOnUniqueRows(int beforeBegin, int beforeEnd, int afterBegin, int afterEnd,
                            int depth);
    void pairByType(int beforeBegin, int beforeEnd, int afterBegin, int afterEnd);
    bool same(int before, int after) const;

    const DisplayRows &m_before;
    const DisplayRows &m_after;
    QVector<uint> m_beforeHashes;
    QVector<uint> m_afterHashes;
    QVector<Pair> m_kept;
    int m_rowsBefore;
    int m_rowsAfter;
};
