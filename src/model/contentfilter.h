#pragma once

#include "documenttype.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

// What one screen shows of the results documents: the chosen document types
// and the chosen categories, an empty choice meaning all of them. A hall with
// several screens gives each its own part of the results.
class ContentFilter
{
public:
    // Whether the text names a document type a screen may show.
    static bool isDocumentType(const QString &name);

    QStringList categories() const { return m_categories; }
    // The chosen types by their wire names, as stored.
    QStringList types() const { return m_types; }
    // Duplicates are dropped; empty names, unknown types and categories beyond
    // the limit too, with one warning for each kind. Returns whether the
    // choice changed.
    bool setCategories(const QStringList &categories);
    bool setTypes(const QStringList &types);

    bool showsType(DocumentType::Type type) const;
    bool showsCategory(const QString &name) const;

    // The document of the given type with the categories that are not chosen
    // taken out. `removedAny` tells whether anything was taken out.
    QJsonObject keepChosenCategories(const QJsonObject &root, DocumentType::Type type,
                                     bool &removedAny) const;

    // The names of the categories a document of the given type holds, each
    // once, in document order (team categories after the individual ones),
    // as many as a choice may hold.
    static QStringList categoriesOf(const QJsonObject &root, DocumentType::Type type);

private:
    // The entries of a list of categories, or the keys of an object keyed
    // by category, that the choice keeps.
    QJsonArray keepChosenEntries(const QJsonArray &list, QLatin1String nameKey,
                                 bool &removedAny) const;
    QJsonObject keepChosenKeys(const QJsonObject &categories, bool &removedAny) const;

    QStringList m_categories;
    QSet<QString> m_chosen;
    QStringList m_types;
};
