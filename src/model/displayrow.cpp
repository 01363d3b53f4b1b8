/*
 * Stores a row as a pointer to the layout of its type and a small array of values. The layout,
 * shared by all rows of that type, maps each role to a slot of the array; the factory functions
 * pick a layout and fill its slots through set(), and value() reads them back by the same map.
 * Because there is one layout object for each type, comparing and hashing rows use its address in
 * place of the type.
 */
#include "displayrow.h"

struct DisplayRow::Layout
{
    // Slots are given in the order of the list: {Rank, Name, Score} puts Rank in slot 0, Name in 1
    // and Score in 2, and the other roles keep -1.
    Layout(RowType::Type type, std::initializer_list<int> roles)
        : rowType(type)
    {
        slotOf.fill(-1);
        int next = 0;
        for (int role : roles) {
            slotOf[role - Roles::First] = next++;
            // The parameter hides the member of the same name, hence this->.
            this->roles.append(role);
        }
        // The row's array has a fixed size, so a type given more roles may need a larger
        // kMaxValues; only builds with assertions check it.
        Q_ASSERT(next <= kMaxValues);
    }

    const RowType::Type rowType;
    // The roles held, in the order of their slots.
    QVector<int> roles;
    // Index into the row's values for each role, -1 for a role it lacks.
    std::array<int, Roles::Count> slotOf;
};

namespace {

using Layout = DisplayRow::Layout;
using namespace Roles;

const Layout &blankLayout()
{
    // Made once, at the first call, even when several threads make rows. It must stay the only
    // blank layout: a second one would make equal rows differ.
    static const Layout layout(RowType::Blank, {});
    return layout;
}

const Layout &cutLayout()
{
    static const Layout layout(RowType::Cut, {});
    return layout;
}

const Layout &categLayout()
{
    static const Layout layout(RowType::Categ, {Name});
    return layout;
}

const Layout &titleLayout()
{
    static const Layout layout(RowType::Title, {Name});
    return layout;
}

const Layout &rankLayout()
{
    static const Layout layout(RowType::Rank, {Rank, Name, Club, Volley, Score, OverallScore, Shift,
                                               Trend, Position, CurrentRound});
    return layout;
}

const Layout &positionLayout()
{
    static const Layout layout(RowType::Position, {Name, Club, Categ, Position, Trispot});
    return layout;
}

const Layout &teamLayout()
{
    static const Layout layout(RowType::Team, {Rank, Name, Score});
    return layout;
}

const Layout &matchLayout()
{
    static const Layout layout(RowType::Match,
                               {Rank, Name, MatchVolley1, MatchVolley2, MatchVolley3, MatchVolley4,
                                MatchVolley5, MatchMarker1, MatchMarker2, MatchMarker3,
                                MatchMarker4, MatchMarker5, Score, Winner});
    return layout;
}

const Layout &advertLayout()
{
    static const Layout layout(RowType::Advert, {Span, Location});
    return layout;
}

// QVariant alone would find true equal to 1: a match marker is a truth value
// or the whole number -1, and the scene tells them apart.
bool sameValue(const QVariant &a, const QVariant &b)
{
    return a.userType() == b.userType() && a == b;
}

} // namespace

DisplayRow::DisplayRow()
    : m_layout(&blankLayout())
{}

DisplayRow::DisplayRow(const Layout &layout)
    : m_layout(&layout)
{}

RowType::Type DisplayRow::rowType() const
{
    return m_layout->rowType;
}

QVariant DisplayRow::value(int role) const
{
    // The type has no slot of its own: it is answered from the layout, for every row.
    if (role == Roles::RowType)
        return int(m_layout->rowType);
    if (role < Roles::First || role > Roles::Last)
        return QVariant();
    // A role the type lacks gives an invalid QVariant, as does one outside the range.
    const int slot = m_layout->slotOf[role - Roles::First];
    return slot < 0 ? QVariant() : m_values[slot];
}

const QVector<int> &DisplayRow::heldRoles() const
{
    return m_layout->roles;
}

int DisplayRow::valueCount() const
{
    return m_layout->roles.size();
}

bool DisplayRow::operator==(const DisplayRow &other) const
{
    // Slots mean the same roles only under the same layout, so this comes before any value is
    // compared.
    if (m_layout != other.m_layout)
        return false;
    const int count = valueCount();
    for (int slot = 0; slot < count; ++slot) {
        if (!sameValue(m_values[slot], other.m_values[slot]))
            return false;
    }
    return true;
}

uint DisplayRow::hash() const
{
    // The seed is an address, so a hash holds only while the program runs and must not be stored.
    uint seed = qHash(m_layout);
    const int count = valueCount();
    for (int slot = 0; slot < count; ++slot) {
        // The number 1 and true hash alike though sameValue() tells them apart; that is a mere
        // collision, since equal rows still get equal hashes.
        const QVariant &value = m_values[slot];
        // Rows hold texts, whole numbers and truth values only.
        const uint part = value.userType() == QMetaType::QString
                              ? qHash(*static_cast<const QString *>(value.constData()))
                              : qHash(value.toInt());
        // The shifted seed makes the order of the slots count, so that two values swapped between
        // slots tend to give another hash.
        seed ^= part + 0x9e3779b9 + (seed << 6) + (seed >> 2);
    }
    return seed;
}

QVector<int> DisplayRow::changedRoles(const DisplayRow &other) const
{
    // Both rows are read slot by slot, which has a meaning only if they share a layout: callers
    // must check the type first.
    Q_ASSERT(hasSameType(other));
    QVector<int> roles;
    const int count = valueCount();
    for (int slot = 0; slot < count; ++slot) {
        if (!sameValue(m_values[slot], other.m_values[slot]))
            roles.append(m_layout->roles.at(slot));
    }
    return roles;
}

void DisplayRow::set(int role, const QVariant &value)
{
    // The role must be one the row's layout holds: slotOf gives -1 for the others, which is no
    // index.
    m_values[m_layout->slotOf[role - Roles::First]] = value;
}

DisplayRow DisplayRow::blank()
{
    return DisplayRow();
}

DisplayRow DisplayRow::cut()
{
    return DisplayRow(cutLayout());
}

DisplayRow DisplayRow::categ(const QString &heading)
{
    DisplayRow row(categLayout());
    row.set(Name, heading);
    return row;
}

DisplayRow DisplayRow::title(const QString &heading)
{
    DisplayRow row(titleLayout());
    row.set(Name, heading);
    return row;
}

DisplayRow DisplayRow::rank(const QString &rank, const QString &name, const QString &club,
                            int volley, int score, int overallScore, int shift, int trend,
                            const QString &position, bool currentRound)
{
    DisplayRow row(rankLayout());
    row.set(Rank, rank);
    row.set(Name, name);
    row.set(Club, club);
    row.set(Volley, volley);
    row.set(Score, score);
    row.set(OverallScore, overallScore);
    row.set(Shift, shift);
    row.set(Trend, trend);
    row.set(Position, position);
    row.set(CurrentRound, currentRound);
    return row;
}

DisplayRow DisplayRow::position(const QString &name, const QString &club, const QString &categ,
                                const QString &position, bool trispot)
{
    DisplayRow row(positionLayout());
    row.set(Name, name);
    row.set(Club, club);
    row.set(Categ, categ);
    row.set(Position, position);
    row.set(Trispot, trispot);
    return row;
}

DisplayRow DisplayRow::team(const QString &rank, const QString &name, int score)
{
    DisplayRow row(teamLayout());
    row.set(Rank, rank);
    row.set(Name, name);
    row.set(Score, score);
    return row;
}

DisplayRow DisplayRow::match(int rank, const QString &name, const QVector<int> &volleys,
                             const QVector<bool> &markers, int score, MatchOutcome::Outcome outcome)
{
    DisplayRow row(matchLayout());
    row.set(Rank, rank);
    row.set(Name, name);
    // A volley without a score, or without a mark, holds the whole number -1.
    for (int k = 0; k < MatchVolleyCount; ++k) {
        // Counting up from the first role relies on the volley roles having consecutive numbers,
        // and the marker roles too. With the scores 28 and 27, the first two volleys hold them and
        // the third onwards hold -1.
        row.set(MatchVolley1 + k, k < volleys.size() ? volleys.at(k) : -1);
        // Both branches are made QVariants by hand: a plain bool and -1 would meet as int, and
        // true would be stored as the number 1.
        row.set(MatchMarker1 + k, k < markers.size() ? QVariant(markers.at(k)) : QVariant(-1));
    }
    row.set(Score, score);
    // Stored as a whole number, one of the kinds of value hash() can read.
    row.set(Winner, int(outcome));
    return row;
}

DisplayRow DisplayRow::advert(int span, const QString &location)
{
    DisplayRow row(advertLayout());
    row.set(Span, span);
    row.set(Location, location);
    return row;
}
