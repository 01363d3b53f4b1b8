/*
 * Narrows results documents to the chosen types and categories, and lists the categories a
 * document offers for the choice. The setters clean a choice before storing it and report whether
 * it changed; the tests of a type or category then take an empty choice as everything. Category
 * names go through the same shortening for the screen on both sides, when they are chosen and when
 * they are read from a document, so the two forms can be compared directly. The document type's
 * descriptor tells where its category lists are and how they are laid out.
 */
#include "contentfilter.h"

#include "displaysettings.h"
#include "documentdescriptor.h"
#include "jsonreader.h"
#include "logexcerpt.h"

#include <QDebug>
#include <QJsonArray>

namespace {

// The choice comes from the network and stays bounded.
constexpr int kMaxCategories = DisplaySettings::shownCategories.maxCount;

// Names are compared as the screen shows them, so that a name cut for the
// screen is chosen by what the organiser sees.
QString categoryOf(const QJsonValue &entry, QLatin1String key)
{
    return JsonReader(entry.toObject()).shownText(key, QString());
}

// Collects distinct, non-empty names up to the limit of a choice.
class NameList
{
public:
    // False when the list is full and the name is not in it yet.
    bool add(const QString &name)
    {
        // Checked before the limit, so that a repeated or empty name is not reported as one too
        // many when the list is full.
        if (name.isEmpty() || m_seen.contains(name))
            return true;
        if (m_names.size() >= kMaxCategories)
            return false;
        m_seen.insert(name);
        m_names.append(name);
        return true;
    }
    QStringList names() const { return m_names; }

private:
    QStringList m_names;
    QSet<QString> m_seen;
};

} // namespace

bool ContentFilter::isDocumentType(const QString &name)
{
    return DocumentType::fromWireName(name).has_value();
}

bool ContentFilter::setCategories(const QStringList &categories)
{
    // One warning for each kind of name dropped, however long the list.
    NameList chosen;
    int emptyNames = 0;
    int beyondLimit = 0;
    for (const QString &name : categories) {
        const QString shown = JsonReader::shown(name);
        if (shown.isEmpty())
            ++emptyNames;
        else if (!chosen.add(shown))
            ++beyondLimit;
    }
    if (emptyNames > 0)
        qWarning() << "Empty category names dropped:" << emptyNames;
    if (beyondLimit > 0)
        qWarning() << "Categories beyond the" << kMaxCategories
                   << "a screen may show dropped:" << beyondLimit;
    // The order counts: the same names in another order are a change, while A, B, A after A, B is
    // none.
    if (chosen.names() == m_categories)
        return false;
    m_categories = chosen.names();
    // The list keeps the order for comparing and for categories(); the set answers the lookup made
    // for each category of a document.
    m_chosen = QSet<QString>(m_categories.cbegin(), m_categories.cend());
    return true;
}

bool ContentFilter::setTypes(const QStringList &types)
{
    QStringList known;
    QStringList unknown;
    for (const QString &type : types) {
        if (!isDocumentType(type))
            unknown.append(type);
        else if (!known.contains(type))
            known.append(type);
    }
    if (!unknown.isEmpty())
        qWarning().noquote() << "Unknown document types dropped:" << unknown.size()
                             << "first:" << LogExcerpt::quoted(unknown.first());
    if (known == m_types)
        return false;
    m_types = known;
    return true;
}

bool ContentFilter::showsType(DocumentType::Type type) const
{
    // A choice whose names were all dropped as unknown is empty too, and shows every type.
    return m_types.isEmpty() || m_types.contains(DocumentType::wireName(type));
}

bool ContentFilter::showsCategory(const QString &name) const
{
    return m_chosen.isEmpty() || m_chosen.contains(name);
}

QJsonObject ContentFilter::keepChosenCategories(const QJsonObject &root, DocumentType::Type type,
                                                bool &removedAny) const
{
    // Cleared once here; the helpers only ever raise it, so it covers all the lists of the
    // document.
    removedAny = false;
    if (m_chosen.isEmpty())
        return root;
    QJsonObject kept = root;
    for (const CategoryList &list : DocumentType::descriptor(type).categoryLists) {
        if (!list.key)
            continue;
        const QLatin1String key(list.key);
        // With a name key the list is an array whose entries carry their name under that key;
        // without one it is an object whose keys are the names.
        if (list.nameKey)
            kept.insert(key, keepChosenEntries(JsonReader(root).array(key),
                                               QLatin1String(list.nameKey), removedAny));
        else
            kept.insert(key, keepChosenKeys(JsonReader(root).object(key), removedAny));
    }
    return kept;
}

QJsonArray ContentFilter::keepChosenEntries(const QJsonArray &list, QLatin1String nameKey,
                                            bool &removedAny) const
{
    QJsonArray kept;
    for (const QJsonValue &entry : list) {
        if (showsCategory(categoryOf(entry, nameKey)))
            kept.append(entry);
        else
            removedAny = true;
    }
    return kept;
}

QJsonObject ContentFilter::keepChosenKeys(const QJsonObject &categories, bool &removedAny) const
{
    QJsonObject kept = categories;
    // The names are a list of their own, so removing from the copy does not disturb the loop. The
    // shown form decides, but the key is removed as the document spells it, since a cut name would
    // not match it.
    for (const QString &name : categories.keys()) {
        if (!showsCategory(JsonReader::shown(name))) {
            kept.remove(name);
            removedAny = true;
        }
    }
    return kept;
}

QStringList ContentFilter::categoriesOf(const QJsonObject &root, DocumentType::Type type)
{
    const JsonReader document(root);
    NameList names;
    for (const CategoryList &list : DocumentType::descriptor(type).categoryLists) {
        if (!list.key)
            continue;
        const QLatin1String key(list.key);
        if (list.nameKey) {
            // The result of add() is left aside: names past the limit are left out without a
            // warning.
            for (const QJsonValue &entry : document.array(key))
                names.add(categoryOf(entry, QLatin1String(list.nameKey)));
        } else {
            for (const QString &name : document.object(key).keys())
                names.add(JsonReader::shown(name));
        }
    }
    return names.names();
}
