#pragma once

#include "model/listmodel.h"
#include "model/roles.h"
#include "model/rowtype.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

// Small builders of results documents and readers of model rows, shared by the
// model's tests.
namespace ModelFixture {

inline QJsonDocument document(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json));
}

// A position document of n archers: a blank row and n archer rows (none
// for no archer).
inline QJsonDocument positions(int n)
{
    QJsonArray archers;
    for (int i = 0; i < n; ++i)
        archers.append(QJsonObject{{"name", QStringLiteral("Archer %1").arg(i)}});
    return QJsonDocument(QJsonObject{{"dataType", "position"}, {"archerList", archers}});
}

// A position document whose archers bear the given names, one row each.
inline QJsonDocument named(const QStringList &names)
{
    QJsonArray archers;
    for (const QString &name : names)
        archers.append(QJsonObject{{"name", name}});
    return QJsonDocument(QJsonObject{{"dataType", "position"}, {"archerList", archers}});
}

// "ABC" gives the names "A", "B" and "C".
inline QStringList letters(const QString &text)
{
    QStringList names;
    for (const QChar c : text)
        names << QString(c);
    return names;
}

inline QVariant value(const QAbstractItemModel &model, int row, int role)
{
    return model.data(model.index(row, 0), role);
}

inline RowType::Type rowType(const QAbstractItemModel &model, int row)
{
    return RowType::Type(value(model, row, Roles::RowType).toInt());
}

// The row types of the rows counted once.
inline QVector<RowType::Type> rowTypes(const QAbstractItemModel &model, int count)
{
    QVector<RowType::Type> types;
    for (int row = 0; row < count; ++row)
        types << rowType(model, row);
    return types;
}

} // namespace ModelFixture
