#pragma once

#include "matchoutcome.h"
#include "roles.h"
#include "rowtype.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVector>

#include <array>

// One row of the display list: a row type and the values of its roles.
// Rows are made by the builder of their type and never changed afterwards.
class DisplayRow
{
public:
    DisplayRow();

    RowType::Type rowType() const;
    // Role 256 gives the row type, as a whole number; any other role the stored value, or an
    // invalid QVariant when the row holds none.
    QVariant value(int role) const;
    // The roles the row's type holds values for (the row type not counted).
    const QVector<int> &heldRoles() const;

    bool hasSameType(const DisplayRow &other) const { return m_layout == other.m_layout; }
    bool operator==(const DisplayRow &other) const;
    bool operator!=(const DisplayRow &other) const { return !(*this == other); }
    // Equal rows give equal hashes.
    uint hash() const;
    // The roles whose values differ from those of a row of the same type.
    QVector<int> changedRoles(const DisplayRow &other) const;

    static DisplayRow blank();
    static DisplayRow cut();
    static DisplayRow categ(const QString &heading);
    static DisplayRow title(const QString &heading);
    static DisplayRow rank(const QString &rank, const QString &name, const QString &club,
                           int volley, int score, int overallScore, int shift, int trend,
                           const QString &position, bool currentRound);
    static DisplayRow position(const QString &name, const QString &club, const QString &categ,
                               const QString &position, bool trispot);
    static DisplayRow team(const QString &rank, const QString &name, int score);
    static DisplayRow match(int rank, const QString &name, const QVector<int> &volleys,
                            const QVector<bool> &markers, int score, MatchOutcome::Outcome outcome);
    static DisplayRow advert(int span, const QString &location);

    // The roles a row type holds and where each is kept in a row.
    struct Layout;

private:
    explicit DisplayRow(const Layout &layout);
    void set(int role, const QVariant &value);
    int valueCount() const;

    // A match row holds the most roles: rank, name, score, winner, five
    // volleys and five markers.
    static constexpr int kMaxValues = 14;

    const Layout *m_layout;
    // Only the roles of the row's type are kept: a long ranking takes half
    // the memory it would with a slot for every role, and converts faster.
    std::array<QVariant, kMaxValues> m_values;
};

// Its members are relocatable, so the lists may move rows with a plain copy of bytes.
Q_DECLARE_TYPEINFO(DisplayRow, Q_MOVABLE_TYPE);

using DisplayRows = QVector<DisplayRow>;

Q_DECLARE_METATYPE(DisplayRow)
