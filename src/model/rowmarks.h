#pragma once

#include "clock/clock.h"
#include "clock/clocktimer.h"
#include "displayrow.h"
#include "rowdiff.h"
#include "shownrows.h"

#include <QVector>

#include <functional>

// Which rows of the list stand out, and for how much longer. A row a new
// document changed or brought stands out for a while of being on screen: the
// time counts only while the scene shows the row, so that a change far down a
// scrolling list is still marked when the list brings it up, and then the row
// looks like the others again.
//
// One timer, due when the first mark on screen runs out, drives every mark;
// only the rows whose mark ends are signalled. Marks are kept for the rows
// that have one: a document that changes a few rows of a long list costs a
// few entries, not one for every row.
class RowMarks
{
public:
    // The rows first to last no longer stand out.
    using Signal = std::function<void(int first, int last)>;

    // What the scene shows: the rows `shown` while it scrolls, in every
    // column; all of them when it stands still.
    struct View
    {
        ShownRows shown;
        bool scrolling = false;
    };

    RowMarks(const Clock &clock, Signal ended);

    // The rows of `after` that a document lined up with the rows on screen by
    // `hunks` and `changes` changed or brought, and that may stand out: those
    // of archers, teams and matches, never titles, blank rows or adverts.
    static QVector<int> changedRows(const DisplayRows &after, const QVector<RowDiff::Hunk> &hunks,
                                    const QVector<RowDiff::Change> &changes);

    // How long a row stands out on screen; 0 marks nothing and ends every
    // mark at once. A shorter time shortens the marks under way.
    void setDurationMs(int durationMs);
    int durationMs() const { return int(m_durationNs / Clock::kNsPerMs); }

    bool standsOut(int row) const;
    bool isEmpty() const { return m_marks.isEmpty(); }

    // Rows came and went as `hunks` say: the marks of the kept rows move with
    // them, those of the rows removed end unsignalled, and the rows
    // `marked` (places in the new rows, ascending) stand out from now on, for
    // the whole time again if they already did.
    void replaceRows(const QVector<RowDiff::Hunk> &hunks, const QVector<int> &marked);
    // The scene shows other rows from now on.
    void setView(const View &view);

private:
    struct Mark
    {
        int row;
        qint64 remainingNs;
    };

    bool isShown(int row) const;
    // Counts the time since the last count against the marks shown meanwhile.
    void countShownTime();
    // Ends the marks whose time is out, then sets the timer for the next.
    void endExpired();
    void endAll();
    void signalEnded(const QVector<int> &rows);
    void scheduleNextEnd();

    const Clock &m_clock;
    Signal m_ended;
    qint64 m_durationNs = 0;
    // In ascending order of rows.
    QVector<Mark> m_marks;
    View m_view;
    qint64 m_countedAtNs = 0;
    ClockTimer m_nextEnd;
};
