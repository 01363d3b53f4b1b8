#include "contentfilter.h"

#include "controller/displaysettings.h"
#include "jsonreader.h"
#include "logexcerpt.h"

#include <QDebug>
#include <QJsonArray>

namespace {

// The choice comes from the network and stays bounded.
constexpr int kMaxCategories = DisplaySettings::shownCategories.maxCount;

// The keys of the lists of categories in each type of document.
const QLatin1String kRanking("ranking");
const QLatin1String kTeam("team");
const QLatin1String kArcherList("archerList");
const QLatin1String kTargetList("targetList");
const QLatin1String kCategName("categName");
const QLatin1String kCateg("categ");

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
    if (chosen.names() == m_categories)
        return false;
    m_categories = chosen.names();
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
    return m_types.isEmpty() || m_types.contains(DocumentType::wireName(type));
}

bool ContentFilter::showsCategory(const QString &name) const
{
    return m_chosen.isEmpty() || m_chosen.contains(name);
}

QJsonObject ContentFilter::keepChosenCategories(const QJsonObject &root, DocumentType::Type type,
                                                bool &removedAny) const
{
    removedAny = false;
    if (m_chosen.isEmpty())
        return root;
    switch (type) {
    case DocumentType::Ranking:
        return keepChosenInRanking(root, removedAny);
    case DocumentType::Position:
        return keepChosenInList(root, kArcherList, removedAny);
    case DocumentType::Matches:
        return keepChosenInList(root, kTargetList, removedAny);
    }
    return root;
}

QJsonObject ContentFilter::keepChosenInRanking(const QJsonObject &root, bool &removedAny) const
{
    QJsonObject kept = root;
    const QJsonArray ranking = JsonReader(root).array(kRanking);
    QJsonArray keptRanking;
    for (const QJsonValue &category : ranking) {
        if (showsCategory(categoryOf(category, kCategName)))
            keptRanking.append(category);
        else
            removedAny = true;
    }
    kept.insert(kRanking, keptRanking);

    // A team category is chosen by its own name, as the document keys it.
    QJsonObject team = JsonReader(root).object(kTeam);
    for (const QString &name : team.keys()) {
        if (!showsCategory(JsonReader::shown(name))) {
            team.remove(name);
            removedAny = true;
        }
    }
    kept.insert(kTeam, team);
    return kept;
}

QJsonObject ContentFilter::keepChosenInList(const QJsonObject &root, QLatin1String listKey,
                                            bool &removedAny) const
{
    QJsonArray keptList;
    for (const QJsonValue &entry : JsonReader(root).array(listKey)) {
        if (showsCategory(categoryOf(entry, kCateg)))
            keptList.append(entry);
        else
            removedAny = true;
    }
    QJsonObject kept = root;
    kept.insert(listKey, keptList);
    return kept;
}

QStringList ContentFilter::categoriesOf(const QJsonObject &root, DocumentType::Type type)
{
    const JsonReader document(root);
    NameList names;
    switch (type) {
    case DocumentType::Ranking:
        for (const QJsonValue &category : document.array(kRanking))
            names.add(categoryOf(category, kCategName));
        for (const QString &name : document.object(kTeam).keys())
            names.add(JsonReader::shown(name));
        break;
    case DocumentType::Position:
        for (const QJsonValue &archer : document.array(kArcherList))
            names.add(categoryOf(archer, kCateg));
        break;
    case DocumentType::Matches:
        for (const QJsonValue &target : document.array(kTargetList))
            names.add(categoryOf(target, kCateg));
        break;
    }
    return names.names();
}
