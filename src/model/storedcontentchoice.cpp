/*
 * Passes the stored categories and types through the filter, at construction and on later changes.
 * The filter's version is the one that counts: where it differs from the list given, it goes back
 * to the store, so construction can write too.
 */
#include "storedcontentchoice.h"

#include "displaysettings.h"
#include "settingsstore.h"

namespace {

namespace DS = DisplaySettings;

} // namespace

StoredContentChoice::StoredContentChoice(SettingsStore &store)
    : m_store(store)
{
    followCategories(m_store.get<QStringList>(QLatin1String(DS::shownCategories.key)));
    followTypes(m_store.get<QStringList>(QLatin1String(DS::shownDocumentTypes.key)));
}

// What the filter drops has been warned about: the corrected choice is
// written back.
bool StoredContentChoice::followCategories(const QStringList &categories)
{
    // Independent of the write below: a list corrected to what the filter already held changes
    // nothing, yet is stored.
    const bool changed = m_filter.setCategories(categories);
    if (m_filter.categories() != categories)
        m_store.set(QLatin1String(DS::shownCategories.key), m_filter.categories());
    return changed;
}

bool StoredContentChoice::followTypes(const QStringList &types)
{
    const bool changed = m_filter.setTypes(types);
    if (m_filter.types() != types)
        m_store.set(QLatin1String(DS::shownDocumentTypes.key), m_filter.types());
    return changed;
}
