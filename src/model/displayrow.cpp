#include "displayrow.h"

DisplayRow::DisplayRow()
    : m_rowType(QStringLiteral("blank")) {}

DisplayRow::DisplayRow(const QString &rowType)
    : m_rowType(rowType) {}

QVariant DisplayRow::value(int role) const {
    if (role == Roles::RowType)
        return m_rowType;
    if (role <= Roles::First || role > Roles::Last)
        return QVariant();
    return m_values[role - Roles::First - 1];
}

void DisplayRow::set(int role, const QVariant &value) {
    m_values[role - Roles::First - 1] = value;
}

DisplayRow DisplayRow::blank() {
    return DisplayRow();
}

DisplayRow DisplayRow::cut() {
    return DisplayRow(QStringLiteral("cut"));
}

DisplayRow DisplayRow::categ(const QString &heading) {
    DisplayRow row(QStringLiteral("categ"));
    row.set(Roles::Name, heading);
    return row;
}

DisplayRow DisplayRow::title(const QString &heading) {
    DisplayRow row(QStringLiteral("title"));
    row.set(Roles::Name, heading);
    return row;
}

DisplayRow DisplayRow::rank(const QString &rank, const QString &name, const QString &club,
                            int volley, int score, int overallScore, int shift, int trend,
                            const QString &position, bool currentRound) {
    DisplayRow row(QStringLiteral("rank"));
    row.set(Roles::Rank, rank);
    row.set(Roles::Name, name);
    row.set(Roles::Club, club);
    row.set(Roles::Volley, volley);
    row.set(Roles::Score, score);
    row.set(Roles::OverallScore, overallScore);
    row.set(Roles::Shift, shift);
    row.set(Roles::Trend, trend);
    row.set(Roles::Position, position);
    row.set(Roles::CurrentRound, currentRound);
    return row;
}

DisplayRow DisplayRow::position(const QString &name, const QString &club, const QString &categ,
                                const QString &position, bool trispot) {
    DisplayRow row(QStringLiteral("position"));
    row.set(Roles::Name, name);
    row.set(Roles::Club, club);
    row.set(Roles::Categ, categ);
    row.set(Roles::Position, position);
    row.set(Roles::Trispot, trispot);
    return row;
}

DisplayRow DisplayRow::team(int rank, const QString &name, int score) {
    DisplayRow row(QStringLiteral("team"));
    row.set(Roles::Rank, rank);
    row.set(Roles::Name, name);
    row.set(Roles::Score, score);
    return row;
}

DisplayRow DisplayRow::match(int rank, const QString &name, const QVector<int> &volleys,
                             const QVector<bool> &markers, int score, bool winner) {
    DisplayRow row(QStringLiteral("match"));
    row.set(Roles::Rank, rank);
    row.set(Roles::Name, name);
    // A volley without a score, or without a mark, holds the whole number -1.
    for (int k = 0; k < Roles::MatchVolleyCount; ++k) {
        row.set(Roles::MatchVolley1 + k, k < volleys.size() ? volleys.at(k) : -1);
        row.set(Roles::MatchMarker1 + k,
                k < markers.size() ? QVariant(markers.at(k)) : QVariant(-1));
    }
    row.set(Roles::Score, score);
    row.set(Roles::Winner, winner);
    return row;
}

DisplayRow DisplayRow::advert(int span, const QString &location) {
    DisplayRow row(QStringLiteral("advert"));
    row.set(Roles::Span, span);
    row.set(Roles::Location, location);
    return row;
}
