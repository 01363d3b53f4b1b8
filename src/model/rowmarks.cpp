/*
 * Keeps changed rows marked until each has been shown for the set duration. The marks are sorted
 * by row and carry the time they have left, which runs down only while their row is shown. A new
 * duration, new rows or a new view first charges the time passed under the old state, then plans
 * the timer for the soonest end. When the timer fires, spent marks are dropped and their rows
 * reported through m_ended.
 */
#include "rowmarks.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Rows of other types are never marked, even when inserted or changed.
bool mayStandOut(const DisplayRow &row)
{
    switch (row.rowType()) {
    case RowType::Rank:
    case RowType::Position:
    case RowType::Team:
    case RowType::Match:
        return true;
    default:
        return false;
    }
}

} // namespace

RowMarks::RowMarks(const Clock &clock, Signal ended)
    : m_clock(clock)
    , m_ended(std::move(ended))
    , m_countedAtNs(clock.nowNs())
    , m_nextEnd(clock, [this] { endExpired(); })
{}

// The result holds places in `after`, ascending and without repeats, as the merge in replaceRows
// needs them.
QVector<int> RowMarks::changedRows(const DisplayRows &after, const QVector<RowDiff::Hunk> &hunks,
                                   const QVector<RowDiff::Change> &changes)
{
    QVector<int> rows;
    for (const RowDiff::Hunk &hunk : hunks) {
        for (int row = hunk.after; row < hunk.after + hunk.inserted; ++row)
            rows.append(row);
    }
    for (const RowDiff::Change &change : changes)
        rows.append(change.after);
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](int row) { return !mayStandOut(after.at(row)); }),
               rows.end());
    // Inserted and kept rows never share a place.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void RowMarks::setDurationMs(int durationMs)
{
    countShownTime();
    m_durationNs = std::max(0, durationMs) * Clock::kNsPerMs;
    if (m_durationNs == 0) {
        endAll();
        return;
    }
    // With 4000 ms left, a new duration of 3000 cuts the mark to 3000, while 8000 leaves it at
    // 4000.
    for (Mark &mark : m_marks)
        mark.remainingNs = std::min(mark.remainingNs, m_durationNs);
    scheduleNextEnd();
}

bool RowMarks::standsOut(int row) const
{
    const auto mark = std::lower_bound(m_marks.cbegin(), m_marks.cend(), row,
                                       [](const Mark &m, int r) { return m.row < r; });
    return mark != m_marks.cend() && mark->row == row;
}

// Marks on removed rows vanish without a call to m_ended.
void RowMarks::replaceRows(const QVector<RowDiff::Hunk> &hunks, const QVector<int> &marked)
{
    countShownTime();
    if (m_marks.isEmpty() && (marked.isEmpty() || m_durationNs == 0))
        return;

    // The kept marks at their new places, in the same order.
    QVector<Mark> kept;
    kept.reserve(m_marks.size());
    auto hunk = hunks.cbegin();
    int shift = 0;
    for (const Mark &mark : qAsConst(m_marks)) {
        // Hunks that end at or above the mark move it: one at 2 with 1 removed and 3 inserted
        // takes a mark from row 5 to 7. An insertion right at the mark's row counts as above it.
        // Marks and hunks both ascend, so one pass is enough.
        while (hunk != hunks.cend() && hunk->before + hunk->removed <= mark.row) {
            shift += hunk->inserted - hunk->removed;
            ++hunk;
        }
        // The hunk reached here ends below the mark; if it also starts at or before it, the marked
        // row is among the removed ones.
        const bool removed = hunk != hunks.cend() && hunk->before <= mark.row;
        if (!removed)
            kept.append({mark.row + shift, mark.remainingNs});
    }

    // Merged with the new marks, which take the whole time again.
    m_marks.clear();
    m_marks.reserve(kept.size() + (m_durationNs > 0 ? marked.size() : 0));
    auto old = kept.cbegin();
    for (int row : m_durationNs > 0 ? marked : QVector<int>()) {
        for (; old != kept.cend() && old->row < row; ++old)
            m_marks.append(*old);
        // The old mark gives way to the new one, which keeps one mark per row for the search in
        // standsOut.
        if (old != kept.cend() && old->row == row)
            ++old;
        m_marks.append({row, m_durationNs});
    }
    for (; old != kept.cend(); ++old)
        m_marks.append(*old);
    scheduleNextEnd();
}

void RowMarks::setView(const View &view)
{
    countShownTime();
    m_view = view;
    scheduleNextEnd();
}

// Without scrolling, every row counts as shown.
bool RowMarks::isShown(int row) const
{
    return !m_view.scrolling || m_view.shown.contains(row);
}

// Must run before m_marks, m_view or the duration change, or the elapsed time would be charged to
// the wrong rows.
void RowMarks::countShownTime()
{
    const qint64 now = m_clock.nowNs();
    // The starting point moves on with each call, so no stretch of time is charged twice.
    const qint64 elapsed = now - std::exchange(m_countedAtNs, now);
    if (elapsed <= 0)
        return;
    for (Mark &mark : m_marks) {
        if (isShown(mark.row))
            mark.remainingNs -= elapsed;
    }
}

void RowMarks::endExpired()
{
    countShownTime();
    QVector<int> ended;
    auto expired = [&](const Mark &mark) {
        if (mark.remainingNs > 0)
            return false;
        ended.append(mark.row);
        return true;
    };
    m_marks.erase(std::remove_if(m_marks.begin(), m_marks.end(), expired), m_marks.end());
    signalEnded(ended);
    scheduleNextEnd();
}

void RowMarks::endAll()
{
    QVector<int> ended;
    ended.reserve(m_marks.size());
    for (const Mark &mark : qAsConst(m_marks))
        ended.append(mark.row);
    // Cleared before signalling, so that standsOut already answers false if m_ended asks.
    m_marks.clear();
    m_nextEnd.stop();
    signalEnded(ended);
}

void RowMarks::signalEnded(const QVector<int> &rows)
{
    // Neighbouring rows share one signal.
    for (int i = 0; i < rows.size();) {
        // Rows 3, 4, 5 and 9 give two calls: (3, 5) and (9, 9).
        int last = i;
        while (last + 1 < rows.size() && rows.at(last + 1) == rows.at(last) + 1)
            ++last;
        m_ended(rows.at(i), rows.at(last));
        i = last + 1;
    }
}

void RowMarks::scheduleNextEnd()
{
    qint64 soonest = std::numeric_limits<qint64>::max();
    for (const Mark &mark : qAsConst(m_marks)) {
        if (isShown(mark.row))
            soonest = std::min(soonest, mark.remainingNs);
    }
    // With no mark on a shown row, nothing can run out and the timer rests until the next change.
    // Otherwise the end is counted from m_countedAtNs, the moment for which the remaining times
    // hold.
    if (soonest == std::numeric_limits<qint64>::max())
        m_nextEnd.stop();
    else
        m_nextEnd.startAt(m_countedAtNs + std::max<qint64>(0, soonest));
}
