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
    const int count = view.count;
    const int top = count > 0 ? view.topRow % count : 0;
    auto ahead = [&](int row) { return (row - top + count) % count; };
    std::stable_sort(
        outOfSight.begin(), outOfSight.end(),
        [&](const ValueChange &a, const ValueChange &b) { return ahead(a.row) < ahead(b.row); });

    m_pending = nearTheTop;
    flush();
    m_pending = outOfSight;
    if (!m_pending.isEmpty())
        m_nextSlice.startAt(m_clock.nowNs());
}

bool ChangeSlicer::isNearTheTop(int row, const View &view)
{
    // The rows of the scroll area, a few more below for the rows that come
    // in while the others are signalled, and the two above the top.
    constexpr int kRowsBelow = 8;
    constexpr int kRowsAbove = 2;
    const int count = view.count;
    if (count == 0)
        return true;
    const int ahead = (row - view.topRow % count + count) % count;
    return ahead <= view.rowsShown + kRowsBelow || ahead >= count - kRowsAbove;
}

void ChangeSlicer::signalSlice()
{
    // About a quarter of a frame at a time.
    constexpr qint64 kSliceNs = 4000000;
    const qint64 start = m_clock.nowNs();
    // Each slice signals one change at least, however slow the clock says
    // it was.
    do {
        // A copy: a slot of the signal may flush what is pending.
        const ValueChange change = m_pending.at(m_signalled++);
        m_signal(change.row, change.row, change.roles);
    } while (m_signalled < m_pending.size() && m_clock.nowNs() - start < kSliceNs);
    if (m_signalled < m_pending.size()) {
        m_nextSlice.startAt(m_clock.nowNs());
    } else {
        m_pending.clear();
        m_signalled = 0;
    }
}

void ChangeSlicer::flush()
{
    // Neighbouring rows share one signal.
    m_nextSlice.stop();
    const QVector<ValueChange> changes =
        std::exchange(m_pending, {}).mid(std::exchange(m_signalled, 0));
    for (int i = 0; i < changes.size();) {
        int last = i;
        QSet<int> roles(changes.at(i).roles.cbegin(), changes.at(i).roles.cend());
        while (last + 1 < changes.size() && changes.at(last + 1).row == changes.at(last).row + 1) {
            ++last;
            roles.unite(QSet<int>(changes.at(last).roles.cbegin(), changes.at(last).roles.cend()));
        }
        m_signal(changes.at(i).row, changes.at(last).row,
                 QVector<int>(roles.cbegin(), roles.cend()));
        i = last + 1;
    }
}
