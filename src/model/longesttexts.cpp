#include "longesttexts.h"

#include <algorithm>

namespace {

// The number of characters `value` is shown with; 0 for no value.
int shownLength(const QVariant &value)
{
    switch (static_cast<QMetaType::Type>(value.userType())) {
    case QMetaType::Int: {
        // Most values are numbers: their length without making their text.
        int n = value.toInt();
        if (n < 0)
            return 0;
        int digits = 1;
        while (n >= 10) {
            n /= 10;
            ++digits;
        }
        return digits;
    }
    case QMetaType::QString:
        return value.toString().size();
    default:
        return -1; // unknown until made
    }
}

} // namespace

LongestTexts::LongestTexts(const DisplayRows &rows)
{
    for (const DisplayRow &row : rows) {
        const int type = row.rowType();
        for (int role : row.heldRoles()) {
            QStringList &kept = m_texts[slot(type, role)];
            const QVariant value = row.value(role);
            const int length = shownLength(value);
            if (length == 0)
                continue;
            // Full, and this one is no longer than the shortest kept one;
            // the list is no longer empty, which is what `used` tells.
            if (kept.size() == kKept && length > 0 && length <= kept.constLast().size())
                continue;
            keep(kept, shownText(value));
        }
    }
}

int LongestTexts::slot(int rowType, int role)
{
    return std::clamp(rowType, 0, kTypes - 1) * Roles::Count +
           std::clamp(role - Roles::First, 0, Roles::Count - 1);
}

QStringList LongestTexts::texts(int rowType, const QVector<int> &roles) const
{
    QStringList texts;
    for (int type = 0; type < kTypes; ++type) {
        if (rowType >= 0 && type != rowType)
            continue;
        for (int role : roles) {
            if (role < Roles::First || role > Roles::Last)
                continue;
            for (const QString &text : m_texts.at(slot(type, role)))
                keep(texts, text);
        }
    }
    return texts;
}

bool LongestTexts::used(int rowType, int role) const
{
    if (role < Roles::First || role > Roles::Last)
        return false;
    for (int type = 0; type < kTypes; ++type) {
        if ((rowType < 0 || type == rowType) && !m_texts.at(slot(type, role)).isEmpty())
            return true;
    }
    return false;
}
