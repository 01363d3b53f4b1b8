#include "documenttype.h"

#include <QtGlobal>

#include <array>

namespace DocumentType {

namespace {

struct Names
{
    Type type;
    const char *wire;
    const char *label;
    const char *choiceLabel;
};

// The one table of the names of the document types.
constexpr std::array<Names, Count> kNames{{
    {Ranking, "ranking", "Classement", "Classements"},
    {Position, "position", "Positions", "Positions"},
    {Matches, "matches", "Matchs", "Matchs"},
}};

const Names &namesOf(Type type)
{
    for (const Names &names : kNames) {
        if (names.type == type)
            return names;
    }
    Q_ASSERT_X(false, "DocumentType", "a type without names");
    return kNames.front();
}

} // namespace

const QVector<Type> &all()
{
    static const QVector<Type> types = [] {
        QVector<Type> list;
        for (const Names &names : kNames)
            list.append(names.type);
        return list;
    }();
    return types;
}

QString wireName(Type type)
{
    return QString::fromLatin1(namesOf(type).wire);
}

std::optional<Type> fromWireName(const QString &name)
{
    for (const Names &names : kNames) {
        if (name == QLatin1String(names.wire))
            return names.type;
    }
    return std::nullopt;
}

QStringList wireNames()
{
    QStringList list;
    for (const Names &names : kNames)
        list.append(QString::fromLatin1(names.wire));
    return list;
}

QString label(Type type)
{
    return QString::fromUtf8(namesOf(type).label);
}

QString choiceLabel(Type type)
{
    return QString::fromUtf8(namesOf(type).choiceLabel);
}

} // namespace DocumentType
