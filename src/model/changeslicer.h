#pragma once

#include "clock/clock.h"
#include "clock/clocktimer.h"
#include "rowdiff.h"
#include "shownrows.h"

#include <QVector>

#include <functional>

// Signals the changed values of the rows a new document keeps. Every
// delegate the scene keeps alive (two screens of rows and more, with its
// cache buffer) lays out its texts again when its values change, at about
// half a millisecond a row: the changes come in slices, a timer of the
// injected clock apart, so that the scene draws a frame between two. A slice
// lasts about a quarter of a frame of that clock, the pause half a frame. The
// rows on screen and about to come, in every column, come first, the first
// slice of them at once, before the next frame, a few neighbours a signal;
// then the others, out of sight, the rows about to come first, before they
// come back.
class ChangeSlicer
{
public:
    // Signals the rows first to last (one row, or neighbours at once) with
    // the roles that changed.
    using Signal = std::function<void(int first, int last, const QVector<int> &roles)>;

    // Where the scene stands: the rows it holds and those it shows.
    struct View
    {
        int count;
        ShownRows shown;
    };

    ChangeSlicer(const Clock &clock, Signal signal);

    // `changes` are places in the rows as they are now; the list loops round
    // them, so the rows below those shown come first, then those from the
    // start.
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

    // Signals the next rows near the top, neighbours together, or the next
    // row out of sight.
    void signalNext();
    // The last of the neighbours from `first` on, before `end`, `most` of
    // them at most.
    static int lastNeighbour(const QVector<ValueChange> &changes, int first, int end, int most);
    static QVector<int> unitedRoles(const QVector<ValueChange> &changes, int first, int last);

    const Clock &m_clock;
    Signal m_signal;
    // Signalled changes stay in the list until the last one: taking each
    // slice off the front would move the rest every time.
    QVector<ValueChange> m_pending;
    int m_signalled = 0;
    // The first of them are near the top.
    int m_nearTheTop = 0;
    // The last slice was the one signalled at once, with the document.
    bool m_slicedAtOnce = false;
    ClockTimer m_nextSlice;
};
