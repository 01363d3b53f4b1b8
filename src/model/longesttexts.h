#pragma once

#include "displayrow.h"

#include <QStringList>
#include <QVector>

#include <algorithm>

// The longest texts of each role of each row type through a list of rows, as
// the rows show them: numbers below 0 mean "no value" and are left out, and
// so are empty texts. The scene measures a few of them at its font size and
// draws a column at one size and one width for every row.
//
// Made once for each document, with its rows, in the thread that converts
// them: the scene never walks the rows to find them.
class LongestTexts
{
public:
    // Enough to hold the widest text of a proportional font among the
    // longest ones, few enough to be measured in no time.
    static constexpr int kKept = 16;

    LongestTexts() = default;
    explicit LongestTexts(const DisplayRows &rows);

    // The longest distinct texts of `roles` in the rows of `rowType` (every
    // type when below 0), longest first, kKept at most.
    QStringList texts(int rowType, const QVector<int> &roles) const;
    // Whether some row of `rowType` (every type when below 0) holds a value
    // of `role`.
    bool used(int rowType, int role) const;

    // A value as a row shows it, or empty when it has none.
    static QString shownText(const QVariant &value)
    {
        switch (static_cast<QMetaType::Type>(value.userType())) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
            return value.toDouble() < 0 ? QString() : value.toString();
        default:
            return value.toString();
        }
    }

    // Adds `text` to `kept` (longest first) if it is among the kKept longest
    // distinct texts.
    static void keep(QStringList &kept, const QString &text)
    {
        if (text.isEmpty() || (kept.size() == kKept && text.size() <= kept.constLast().size()))
            return;
        if (kept.contains(text))
            return;
        const auto at = std::upper_bound(
            kept.begin(), kept.end(), text,
            [](const QString &a, const QString &b) { return a.size() > b.size(); });
        kept.insert(at, text);
        if (kept.size() > kKept)
            kept.removeLast();
    }

private:
    // The types of row, by their number.
    static constexpr int kTypes = 16;

    static int slot(int rowType, int role);

    // By type and role.
    QVector<QStringList> m_texts = QVector<QStringList>(kTypes * Roles::Count);
};
