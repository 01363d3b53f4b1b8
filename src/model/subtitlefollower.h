#pragma once

#include "rowtype.h"

#include <QString>

class DisplayRow;

// The band under the header that names the category passing under it. While
// the list scrolls it follows the row just below the top one: a category
// heading gives its name, a blank row (between categories) clears it. A list
// that stands still shows every row in its place and no band: one naming the
// category of an earlier document would hide the second row for good.
class SubtitleFollower
{
public:
    const QString &text() const { return m_text; }

    // The row just below the top one, or null past the rows. Returns whether
    // the subtitle is announced again (a heading or a blank row).
    bool follow(const DisplayRow *rowBelowTop);
    // The rule, for a row of `rowType` named `name` just below the top: sets
    // `text` and returns whether the subtitle is announced again. (Also for
    // the columns of a list laid out side by side, which see their rows
    // through the scene's models.)
    static bool follow(int rowType, const QString &name, QString &text)
    {
        switch (rowType) {
        case RowType::Categ:
            text = name;
            return true;
        case RowType::Blank:
            text.clear();
            return true;
        default:
            return false;
        }
    }
    // For a list that stands still. Returns whether the text changed.
    bool clear();

private:
    QString m_text;
};
