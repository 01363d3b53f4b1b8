#pragma once

#include "roles.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVector>

#include <array>

// One row of the display list: a row type and the values of its roles.
// Rows are made by the builder of their type and never changed afterwards.
class DisplayRow {
public:
    DisplayRow();

    const QString &rowType() const { return m_rowType; }
    // Role 256 gives the row type; any other role the stored value, or an
    // invalid QVariant when the row holds none.
    QVariant value(int role) const;

    static DisplayRow blank();
    static DisplayRow cut();
    static DisplayRow categ(const QString &heading);
    static DisplayRow title(const QString &heading);
    static DisplayRow rank(const QString &rank, const QString &name, const QString &club,
                           int volley, int score, int overallScore, int shift, int trend,
                           const QString &position, bool currentRound);
    static DisplayRow position(const QString &name, const QString &club, const QString &categ,
                               const QString &position, bool trispot);
    static DisplayRow team(int rank, const QString &name, int score);
    static DisplayRow match(int rank, const QString &name, const QVector<int> &volleys,
                            const QVector<bool> &markers, int score, bool winner);
    static DisplayRow advert(int span, const QString &location);

private:
    DisplayRow(const QString &rowType);
    void set(int role, const QVariant &value);

    QString m_rowType;
    // Indexed by role - 257: constant-time lookup without a hash per row.
    std::array<QVariant, Roles::Count - 1> m_values;
};

using DisplayRows = QVector<DisplayRow>;

Q_DECLARE_METATYPE(DisplayRow)
