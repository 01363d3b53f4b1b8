#include "storedcontentchoice.h"

#include "controller/displaysettings.h"

#include <QSettings>

StoredContentChoice::StoredContentChoice(QSettings &settings)
    : m_settings(settings)
{
    const QStringList categories =
        DisplaySettings::read(m_settings, DisplaySettings::shownCategories);
    const QStringList types =
        DisplaySettings::read(m_settings, DisplaySettings::shownDocumentTypes);
    // What the filter drops has been warned about: the corrected choice is
    // written back.
    m_filter.setCategories(categories);
    if (m_filter.categories() != categories)
        DisplaySettings::write(m_settings, DisplaySettings::shownCategories, m_filter.categories());
    m_filter.setTypes(types);
    if (m_filter.types() != types)
        DisplaySettings::write(m_settings, DisplaySettings::shownDocumentTypes, m_filter.types());
}

bool StoredContentChoice::setCategories(const QStringList &categories)
{
    if (!m_filter.setCategories(categories))
        return false;
    DisplaySettings::write(m_settings, DisplaySettings::shownCategories, m_filter.categories());
    return true;
}

bool StoredContentChoice::setTypes(const QStringList &types)
{
    if (!m_filter.setTypes(types))
        return false;
    DisplaySettings::write(m_settings, DisplaySettings::shownDocumentTypes, m_filter.types());
    return true;
}
