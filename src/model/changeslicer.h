#pragma once

#include "clock/clock.h"
#include "clock/clocktimer.h"
#include "rowdiff.h"

#include <QVector>

#include <functional>

// Signals the changed values of the rows a new document keeps. Every
// delegate the scene keeps alive (two screens of rows and more, with its
// cache buffer) lays out its texts again when its values change: the rows on screen
// and about to come get their new values at once, before the next frame; the
// others, out of sight, in slices, each at the next turn of the event loop (a
// timer due at once on the injected clock), the rows about to come first,
// before they come back. A slice lasts about a quarter of a frame of that
// clock.
class ChangeSlicer
{
public:
    // Signals the rows first to last (one row, or neighbours at once) with
    // the roles that changed.
    using Signal = std::function<void(int first, int last, const QVector<int> &roles)>;

    // Where the scene stands: the rows it holds, the one at its top and how
    // many it shows.
    struct View
    {
        int count;
        int topRow;
        int rowsShown;
    };

    ChangeSlicer(const Clock &clock, Signal signal);

    // `changes` are places in the rows as they are now; the list loops round
    // them, so the rows after the top come first, then those from the start.
    void signal(const QVector<RowDiff::Change> &changes, const View &view);
    // Signals what is still pending at once: row numbers hold only until rows
    // come or go, or the model is reset.
    void flush();

private:
    struct ValueChange
    {
        int row;
        QVector<int> roles;
    };

    static bool isNearTheTop(int row, const View &view);
    void signalSlice();

    const Clock &m_clock;
    Signal m_signal;
    // Signalled changes stay in the list until the last one: taking each
    // slice off the front would move the rest every time.
    QVector<ValueChange> m_pending;
    int m_signalled = 0;
    ClockTimer m_nextSlice;
};
