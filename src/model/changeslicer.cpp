#include "changeslicer.h"

#include <QSet>

#include <algorithm>
#include <utility>

ChangeSlicer::ChangeSlicer(const Clock &clock, Signal signal)
    : m_clock(clock)
    , m_signal(std::move(signal))
    , m_nextSlice(clock, [this] { signalSlice(); })
{}

void ChangeSlicer::signal(const QVector<RowDiff::Change> &changes, const View &view)
{
    QVector<ValueChange> nearTheTop;
    QVector<ValueChange> outOfSight;
    for (const RowDiff::Change &change : changes)
        (isNearTheTop(change.after, view) ? nearTheTop : outOfSight)
            .append({change.after, change.roles});
    std::stable_sort(
        outOfSight.begin(), outOfSight.end(), [&](const ValueChange &a, const ValueChange &b) {
            return view.shown.below(a.row, view.count) < view.shown.below(b.row, view.count);
        });

    m_nextSlice.stop();
    m_pending = nearTheTop + outOfSight;
    m_signalled = 0;
    m_nearTheTop = nearTheTop.size();
    m_slicedAtOnce = m_nearTheTop > 0;
    if (m_nearTheTop > 0)
        signalSlice();
    else if (!m_pending.isEmpty())
        m_nextSlice.startAt(m_clock.nowNs());
}

bool ChangeSlicer::isNearTheTop(int row, const View &view)
{
    // The rows shown, a few more below each column's for the rows that come
    // in while the others are signalled, and the two above its top.
    constexpr int kRowsBelow = 9;
    constexpr int kRowsAbove = 2;
    if (view.count == 0)
        return true;
    return view.shown.below(row, view.count) <= kRowsBelow ||
           view.shown.above(row, view.count) <= kRowsAbove;
}

void ChangeSlicer::signalSlice()
{
    // About a quarter of a frame at a time, then half a frame's pause: a
    // slice due at once would follow the last before the scene draws the
    // frame they hold up. The arrival of a document holds up one frame with
    // two slices: the one at once, and one at the next turn.
    constexpr qint64 kSliceNs = 4000000;
    constexpr qint64 kPauseNs = 8000000;
    const qint64 start = m_clock.nowNs();
    // Each slice signals once at least, however slow the clock says it was;
    // the slice that starts at once signals only rows near the top.
    const bool nearOnly = m_signalled < m_nearTheTop;
    do {
        signalNext();
    } while (m_signalled < (nearOnly ? m_nearTheTop : m_pending.size()) &&
             m_clock.nowNs() - start < kSliceNs);
    if (m_signalled < m_pending.size()) {
        // The slice after the one at once comes at the next turn.
        m_nextSlice.startIn(std::exchange(m_slicedAtOnce, false) ? 0 : kPauseNs);
    } else {
        m_pending.clear();
        m_signalled = 0;
        m_nearTheTop = 0;
    }
}

void ChangeSlicer::signalNext()
{
    // Neighbours near the top share a signal, a few at a time: each costs
    // about half a millisecond to lay out.
    constexpr int kNeighbours = 8;
    const int first = m_signalled;
    const int last =
        first < m_nearTheTop ? lastNeighbour(m_pending, first, m_nearTheTop, kNeighbours) : first;
    const int firstRow = m_pending.at(first).row;
    const int lastRow = m_pending.at(last).row;
    const QVector<int> roles = unitedRoles(m_pending, first, last);
    m_signalled = last + 1;
    // Nothing of the pending changes is read after: a slot of the signal may
    // flush them.
    m_signal(firstRow, lastRow, roles);
}

int ChangeSlicer::lastNeighbour(const QVector<ValueChange> &changes, int first, int end, int most)
{
    int last = first;
    while (last + 1 < end && last + 1 - first < most &&
           changes.at(last + 1).row == changes.at(last).row + 1)
        ++last;
    return last;
}

QVector<int> ChangeSlicer::unitedRoles(const QVector<ValueChange> &changes, int first, int last)
{
    if (first == last)
        return changes.at(first).roles;
    QSet<int> roles;
    for (int i = first; i <= last; ++i)
        roles.unite(QSet<int>(changes.at(i).roles.cbegin(), changes.at(i).roles.cend()));
    return QVector<int>(roles.cbegin(), roles.cend());
}

void ChangeSlicer::flush()
{
    // Neighbouring rows share one signal.
    m_nextSlice.stop();
    m_nearTheTop = 0;
    m_slicedAtOnce = false;
    const QVector<ValueChange> changes =
        std::exchange(m_pending, {}).mid(std::exchange(m_signalled, 0));
    for (int i = 0; i < changes.size();) {
        const int last = lastNeighbour(changes, i, changes.size(), changes.size());
        m_signal(changes.at(i).row, changes.at(last).row, unitedRoles(changes, i, last));
        i = last + 1;
    }
}
