/*
 * Holds one compile-time table that ties a document type to its names, its category lists and the
 * two functions that build its title and rows, and answers lookups from it. The functions read a
 * JsonReader and leave the making of rows to DocumentConverter. Searches by type go through
 * descriptor(), searches by text through fromWireName(); both walk the table.
 */
#include "documenttype.h"

#include "documentconverter.h"
#include "documentdescriptor.h"
#include "jsonreader.h"

#include <QtGlobal>

#include <array>

namespace DocumentType {

namespace {

// The JSON keys the types' descriptors and converters share.
constexpr char kRanking[] = "ranking";
constexpr char kTeam[] = "team";
constexpr char kArcherList[] = "archerList";
constexpr char kTargetList[] = "targetList";
constexpr char kTitle[] = "title";

QString rankingTitle(const JsonReader &document)
{
    // An absent or fractional index reads as -1 and gives the set-up title, as does a negative
    // one; 0 gives "Volée 1". The sum below is done in 64 bits because the largest int plus one
    // would overflow.
    const int volleyIndex = document.whole(QLatin1String("volleyIndex"), -1);
    // The volley is counted from 0 in the document and from 1 on screen.
    return volleyIndex < 0 ? QStringLiteral("Écran de réglage")
                           : QStringLiteral("Volée ") + QString::number(qint64(volleyIndex) + 1);
}

DisplayRows rankingRows(const JsonReader &document)
{
    DisplayRows rows = DocumentConverter::ranking(document.array(QLatin1String(kRanking)));
    // Team rows follow the individual ones. A document without teams yields an empty object here,
    // not an error.
    rows += DocumentConverter::teams(document.object(QLatin1String(kTeam)));
    return rows;
}

QString positionTitle(const JsonReader &document)
{
    return document.shownText(QLatin1String(kTitle), QStringLiteral("DEPART ?"));
}

DisplayRows positionRows(const JsonReader &document)
{
    return DocumentConverter::positions(document.array(QLatin1String(kArcherList)));
}

QString matchesTitle(const JsonReader &document)
{
    return document.shownText(QLatin1String(kTitle), QStringLiteral("ROUND ?"));
}

DisplayRows matchesRows(const JsonReader &document)
{
    return DocumentConverter::matches(document.array(QLatin1String(kTargetList)));
}

// The one table of the document types, in the order a choice offers them.
constexpr std::array<DocumentDescriptor, Count> kDescriptors{{
    {Ranking,
     "ranking",
     "Classement",
     "Classements",
     // A team category is chosen by its own name, as the document keys it.
     {{{kRanking, "categName"}, {kTeam, nullptr}}},
     rankingTitle,
     rankingRows,
     false},
    {Position,
     "position",
     "Positions",
     "Positions",
     {{{kArcherList, "categ"}}},
     positionTitle,
     positionRows},
    {Matches, "matches", "Matchs", "Matchs", {{{kTargetList, "categ"}}}, matchesTitle, matchesRows},
}};

} // namespace

const DocumentDescriptor &descriptor(Type type)
{
    // Matched by the type each entry holds, so the table's order may differ from the enum's.
    for (const DocumentDescriptor &entry : kDescriptors) {
        if (entry.type == type)
            return entry;
    }
    Q_ASSERT_X(false, "DocumentType", "a type without a descriptor");
    // Reached where assertions are compiled out: the caller still gets a valid reference, to the
    // ranking's entry.
    return kDescriptors.front();
}

const QVector<Type> &all()
{
    // Built on the first call and kept, so the reference returned stays valid.
    static const QVector<Type> types = [] {
        QVector<Type> list;
        for (const DocumentDescriptor &entry : kDescriptors)
            list.append(entry.type);
        return list;
    }();
    return types;
}

QString wireName(Type type)
{
    return QString::fromLatin1(descriptor(type).wireName);
}

std::optional<Type> fromWireName(const QString &name)
{
    for (const DocumentDescriptor &entry : kDescriptors) {
        // The comparison is exact: "Ranking" with a capital names no type.
        if (name == QLatin1String(entry.wireName))
            return entry.type;
    }
    return std::nullopt;
}

QStringList wireNames()
{
    QStringList list;
    for (const DocumentDescriptor &entry : kDescriptors)
        list.append(QString::fromLatin1(entry.wireName));
    return list;
}

QString label(Type type)
{
    // Decoded as UTF-8, unlike the wire names, so that a label can hold accents.
    return QString::fromUtf8(descriptor(type).label);
}

QString choiceLabel(Type type)
{
    return QString::fromUtf8(descriptor(type).choiceLabel);
}

} // namespace DocumentType
