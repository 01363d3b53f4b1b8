/*
 * Keeps the subtitle text by passing the row's type and name to the static rule; a null row leaves
 * it unchanged.
 */
#include "subtitlefollower.h"

#include "displayrow.h"
#include "roles.h"

bool SubtitleFollower::follow(const DisplayRow *rowBelowTop)
{
    if (!rowBelowTop)
        return false;
    return follow(rowBelowTop->rowType(), rowBelowTop->value(Roles::Name).toString(), m_text);
}

bool SubtitleFollower::clear()
{
    if (m_text.isEmpty())
        return false;
    m_text.clear();
    return true;
}
