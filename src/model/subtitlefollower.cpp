#include "subtitlefollower.h"

#include "displayrow.h"
#include "roles.h"

bool SubtitleFollower::follow(const DisplayRow *rowBelowTop)
{
    if (!rowBelowTop)
        return false;
    switch (rowBelowTop->rowType()) {
    case RowType::Categ:
        m_text = rowBelowTop->value(Roles::Name).toString();
        return true;
    case RowType::Blank:
        m_text.clear();
        return true;
    default:
        return false;
    }
}

bool SubtitleFollower::clear()
{
    if (m_text.isEmpty())
        return false;
    m_text.clear();
    return true;
}
