#pragma once

#include "contentfilter.h"

#include <QStringList>

class SettingsStore;

// What this screen shows (the chosen categories and document types), kept in
// the settings: read at start, and a choice the filter corrected written back.
class StoredContentChoice
{
public:
    // Reads the stored choice; `store` must outlive this object.
    explicit StoredContentChoice(SettingsStore &store);

    const ContentFilter &filter() const { return m_filter; }

    // Follow a new choice in the store. Each returns whether the filter
    // changed; what it corrected is stored.
    bool followCategories(const QStringList &categories);
    bool followTypes(const QStringList &types);

private:
    SettingsStore &m_store;
    ContentFilter m_filter;
};
