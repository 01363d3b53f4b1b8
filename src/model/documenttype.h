#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// The kinds of results document the server sends, and their names: the name
// the document carries in `dataType` (also the name a stored choice of types
// holds) and the French labels the operator reads. Each type is described
// once, in the table of documenttype.cpp (see DocumentDescriptor): its
// names, its lists of categories and its conversion to rows.
// The scene reads the values from the module Kolven.Model as
// DocumentType.Ranking…
namespace DocumentType {
Q_NAMESPACE

enum Type : int {
    Ranking,
    Position,
    Matches,
};
Q_ENUM_NS(Type)

constexpr int Count = Matches + 1;

// Every type, in the order a choice offers them.
const QVector<Type> &all();

// "ranking", "position", "matches": as the document and the stored choice
// name the type.
QString wireName(Type type);
// The type a document or a stored choice names; none for any other text.
std::optional<Type> fromWireName(const QString &name);
// The wire names of every type, in the order of all().
QStringList wireNames();

// What the operator reads of the document on screen ("Classement"), and of
// the type in a choice of types ("Classements").
QString label(Type type);
QString choiceLabel(Type type);

} // namespace DocumentType
