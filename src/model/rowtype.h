#pragma once

#include <QObject>

// The kinds of row the display list holds. The scene chooses a row's
// delegate by its type (the role `rowType`), and reads the values from the
// module Kolven.Model as RowType.Rank, RowType.Advert…
namespace RowType {
Q_NAMESPACE

enum Type : int {
    Blank,
    // The qualification line under the last qualified archer.
    Cut,
    // A category heading: the subtitle follows it while the list scrolls.
    Categ,
    Title,
    Rank,
    Position,
    Team,
    Match,
    Advert,
};
Q_ENUM_NS(Type)

} // namespace RowType
