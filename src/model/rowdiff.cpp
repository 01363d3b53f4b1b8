#include "rowdiff.h"

#include <QHash>

#include <algorithm>

namespace {

// Anchors are looked for again inside the stretches between anchors, down to
// this depth; a hostile document cannot make the recursion deep.
constexpr int kMaxDepth = 16;
// Pairing by type compares every row of one side with every row of the other
// while the product stays under this bound (a category of some hundred rows),
// and pairs rows at the same distance from the start beyond it.
constexpr qint64 kMaxPairingCells = 512 * 512;

QVector<uint> hashes(const DisplayRows &rows)
{
    QVector<uint> result;
    result.reserve(rows.size());
    for (const DisplayRow &row : rows)
        result.append(row.hash());
    return result;
}

} // namespace

RowDiff::RowDiff(const DisplayRows &before, const DisplayRows &after)
    : m_before(before)
    , m_after(after)
    , m_beforeHashes(hashes(before))
    , m_afterHashes(hashes(after))
    , m_rowsBefore(before.size())
    , m_rowsAfter(after.size())
{
    m_kept.reserve(std::min(m_rowsBefore, m_rowsAfter));
    align(0, m_rowsBefore, 0, m_rowsAfter, 0);
}

QVector<RowDiff::Hunk> RowDiff::hunks() const
{
    QVector<Hunk> result;
    int before = 0;
    int after = 0;
    auto addUpTo = [&](int nextBefore, int nextAfter) {
        if (nextBefore > before || nextAfter > after)
            result.append({before, nextBefore - before, after, nextAfter - after});
    };
    for (const Pair &pair : m_kept) {
        addUpTo(pair.before, pair.after);
        before = pair.before + 1;
        after = pair.after + 1;
    }
    addUpTo(m_rowsBefore, m_rowsAfter);
    return result;
}

QVector<RowDiff::Change> RowDiff::changes() const
{
    QVector<Change> result;
    for (const Pair &pair : m_kept) {
        const DisplayRow &old = m_before.at(pair.before);
        const DisplayRow &now = m_after.at(pair.after);
        if (old != now)
            result.append({pair.after, old.changedRoles(now)});
    }
    return result;
}

bool RowDiff::same(int before, int after) const
{
    return m_beforeHashes.at(before) == m_afterHashes.at(after) &&
           m_before.at(before) == m_after.at(after);
}

void RowDiff::align(int beforeBegin, int beforeEnd, int afterBegin, int afterEnd, int depth)
{
    while (beforeBegin < beforeEnd && afterBegin < afterEnd && same(beforeBegin, afterBegin))
        m_kept.append({beforeBegin++, afterBegin++});
    int commonEnd = 0;
    while (beforeBegin < beforeEnd - commonEnd && afterBegin < afterEnd - commonEnd &&
           same(beforeEnd - commonEnd - 1, afterEnd - commonEnd - 1))
        ++commonEnd;
    beforeEnd -= commonEnd;
    afterEnd -= commonEnd;

    if (beforeBegin < beforeEnd && afterBegin < afterEnd &&
        (depth >= kMaxDepth ||
         !anchorOnUniqueRows(beforeBegin, beforeEnd, afterBegin, afterEnd, depth)))
        pairByType(beforeBegin, beforeEnd, afterBegin, afterEnd);

    for (int i = 0; i < commonEnd; ++i)
        m_kept.append({beforeEnd + i, afterEnd + i});
}

bool RowDiff::anchorOnUniqueRows(int beforeBegin, int beforeEnd, int afterBegin, int afterEnd,
                                 int depth)
{
    struct Seen
    {
        int before = 0;
        int after = 0;
        int beforeRow = -1;
        int afterRow = -1;
    };
    QHash<uint, Seen> seen;
    seen.reserve(beforeEnd - beforeBegin);
    for (int row = beforeBegin; row < beforeEnd; ++row) {
        Seen &entry = seen[m_beforeHashes.at(row)];
        ++entry.before;
        entry.beforeRow = row;
    }
    for (int row = afterBegin; row < afterEnd; ++row) {
        const auto entry = seen.find(m_afterHashes.at(row));
        if (entry != seen.end()) {
            ++entry->after;
            entry->afterRow = row;
        }
    }

    // Rows found once on each side, in the old order.
    QVector<Pair> candidates;
    for (int row = beforeBegin; row < beforeEnd; ++row) {
        const Seen entry = seen.value(m_beforeHashes.at(row));
        if (entry.before == 1 && entry.after == 1 && same(row, entry.afterRow))
            candidates.append({row, entry.afterRow});
    }
    if (candidates.isEmpty())
        return false;

    // The longest run of candidates in the new order as well (patience sorting).
    QVector<int> tails; // index of the candidate ending each run length
    QVector<int> previous(candidates.size(), -1);
    for (int i = 0; i < candidates.size(); ++i) {
        const auto place = std::lower_bound(
            tails.begin(), tails.end(), candidates.at(i).after,
            [&](int candidate, int after) { return candidates.at(candidate).after < after; });
        if (place != tails.begin())
            previous[i] = *(place - 1);
        if (place == tails.end())
            tails.append(i);
        else
            *place = i;
    }
    // Walked from the last anchor back, then turned round: prepending would
    // move the whole list for every anchor.
    QVector<Pair> anchors;
    anchors.reserve(tails.size());
    for (int i = tails.last(); i >= 0; i = previous.at(i))
        anchors.append(candidates.at(i));
    std::reverse(anchors.begin(), anchors.end());

    int before = beforeBegin;
    int after = afterBegin;
    for (const Pair &anchor : qAsConst(anchors)) {
        align(before, anchor.before, after, anchor.after, depth + 1);
        m_kept.append(anchor);
        before = anchor.before + 1;
        after = anchor.after + 1;
    }
    align(before, beforeEnd, after, afterEnd, depth + 1);
    return true;
}

void RowDiff::pairByType(int beforeBegin, int beforeEnd, int afterBegin, int afterEnd)
{
    const int rowsBefore = beforeEnd - beforeBegin;
    const int rowsAfter = afterEnd - afterBegin;
    auto sameType = [&](int i, int j) {
        return m_before.at(beforeBegin + i).hasSameType(m_after.at(afterBegin + j));
    };
    if (qint64(rowsBefore) * rowsAfter > kMaxPairingCells) {
        for (int i = 0; i < std::min(rowsBefore, rowsAfter); ++i) {
            if (sameType(i, i))
                m_kept.append({beforeBegin + i, afterBegin + i});
        }
        return;
    }

    // Longest common sequence of row types; common[i][j] covers the rows from
    // i and j to the ends.
    const int width = rowsAfter + 1;
    QVector<quint16> common((rowsBefore + 1) * width, 0);
    auto at = [&](int i, int j) -> quint16 & { return common[i * width + j]; };
    for (int i = rowsBefore - 1; i >= 0; --i) {
        for (int j = rowsAfter - 1; j >= 0; --j)
            at(i, j) = sameType(i, j) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    }
    // Pairing as early as possible keeps rows in place and puts the inserted
    // or removed ones at the end of their run.
    int i = 0;
    int j = 0;
    while (i < rowsBefore && j < rowsAfter) {
        if (sameType(i, j) && at(i, j) == at(i + 1, j + 1) + 1) {
            m_kept.append({beforeBegin + i++, afterBegin + j++});
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
}
