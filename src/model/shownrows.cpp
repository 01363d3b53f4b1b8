/*
 * Keeps the shown rows as a sorted list without duplicates, which the constructor establishes and
 * the lookups rely on for their binary searches. Distances wrap round the list, so a row beyond
 * either end is measured from the shown row at the other end.
 */
#include "shownrows.h"

#include <algorithm>

ShownRows::ShownRows(QVector<int> rows)
    : m_rows(std::move(rows))
{
    std::sort(m_rows.begin(), m_rows.end());
    m_rows.erase(std::unique(m_rows.begin(), m_rows.end()), m_rows.end());
}

ShownRows ShownRows::window(int count, int top, int rows)
{
    QVector<int> shown;
    if (count <= 0)
        return ShownRows();
    rows = std::min(rows, count);
    shown.reserve(std::max(0, rows));
    // The double modulo keeps a negative top in range: count 5, top -1 and 3 rows give 4, 0, 1.
    for (int i = 0; i < rows; ++i)
        shown.append(((top + i) % count + count) % count);
    return ShownRows(std::move(shown));
}

bool ShownRows::contains(int row) const
{
    return std::binary_search(m_rows.cbegin(), m_rows.cend(), row);
}

int ShownRows::below(int row, int count) const
{
    if (m_rows.isEmpty() || count <= 0)
        return std::max(0, count);
    // The nearest shown row at or above it; above the first, the list's
    // last shown row, a lap before.
    const auto after = std::upper_bound(m_rows.cbegin(), m_rows.cend(), row);
    const int nearest = after == m_rows.cbegin() ? m_rows.constLast() : *(after - 1);
    // With rows 2 and 3 shown of 10, row 0 is measured from 3: -3 becomes 7.
    return ((row - nearest) % count + count) % count;
}

int ShownRows::above(int row, int count) const
{
    if (m_rows.isEmpty() || count <= 0)
        return std::max(0, count);
    const auto from = std::lower_bound(m_rows.cbegin(), m_rows.cend(), row);
    const int nearest = from == m_rows.cend() ? m_rows.constFirst() : *from;
    return ((nearest - row) % count + count) % count;
}
