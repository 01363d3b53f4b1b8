/*
 * Keeps the chosen row height apart from the drawn one, which apply() derives as the smaller of
 * the choice and the ceiling. A choice made here or found in the settings turns followScreen off.
 */
#include "rowheight.h"

#include "controller/displaysettings.h"

#include <QSettings>

#include <algorithm>

namespace {

const IntSetting &setting()
{
    return DisplaySettings::rowHeight;
}

} // namespace

RowHeight::RowHeight()
    : m_height(setting().defaultValue)
    , m_chosen(setting().defaultValue)
    , m_ceiling(setting().maximum)
{}

bool RowHeight::atCeiling() const
{
    // A ceiling at the setting's own maximum does not count, since the range then sets the limit
    // and not the width.
    return m_height >= m_ceiling && m_ceiling < setting().maximum;
}

void RowHeight::readStored(QSettings &settings)
{
    m_stored = settings.contains(QLatin1String(setting().key));
    m_chosen = DisplaySettings::read(settings, setting());
    m_height = m_chosen;
}

void RowHeight::choose(QSettings &settings, int rowHeight)
{
    rowHeight = std::min(setting().bounded(rowHeight), m_ceiling);
    m_stored = true;
    // Both must match: with 40 chosen but 30 drawn, picking 30 still replaces the 40.
    if (rowHeight == m_chosen && rowHeight == m_height)
        return;
    m_chosen = rowHeight;
    DisplaySettings::write(settings, setting(), rowHeight);
    apply();
}

void RowHeight::chooseStepUp(QSettings &settings)
{
    choose(settings, setting().stepUp(m_height));
}

void RowHeight::chooseStepDown(QSettings &settings)
{
    // Steps start from the drawn height, so that a step down shows even when the choice lies above
    // the ceiling.
    choose(settings, setting().stepDown(m_height));
}

void RowHeight::followScreen(int screenHeight)
{
    if (m_stored || screenHeight <= 0)
        return;
    // A height of 1080 gives 30, before the setting's range applies.
    m_chosen = setting().bounded(qRound(screenHeight / 36.0));
    apply();
}

bool RowHeight::setCeiling(int ceiling)
{
    ceiling = setting().bounded(ceiling);
    if (ceiling == m_ceiling)
        return false;
    m_ceiling = ceiling;
    apply();
    return true;
}

void RowHeight::apply()
{
    m_height = std::min(m_chosen, m_ceiling);
}
