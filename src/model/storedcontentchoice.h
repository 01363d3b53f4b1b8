#pragma once

#include "contentfilter.h"

#include <QStringList>

class QSettings;

// What this screen shows (the chosen categories and document types), kept in
// the settings: read at start, a choice the filter corrected written back
// once, and every change stored.
class StoredContentChoice
{
public:
    // Reads the stored choice; `settings` must outlive this object.
    explicit StoredContentChoice(QSettings &settings);

    const ContentFilter &filter() const { return m_filter; }

    // Each returns whether the choice changed, and stores it then.
    bool setCategories(const QStringList &categories);
    bool setTypes(const QStringList &types);

private:
    QSettings &m_settings;
    ContentFilter m_filter;
};
