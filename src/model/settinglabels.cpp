/*
 * Builds the text the operator reads from the entries of the settings table, and holds no state of
 * its own. The lookups by key share one local search, which treats an entry without a name as not
 * found. The JSON export walks the table itself, so nameless settings are left out without a
 * warning.
 */
#include "settinglabels.h"

#include "displaysettings.h"

#include <QDebug>

namespace {

namespace DS = DisplaySettings;
using Entry = SettingsTable::Entry;

QString labelOf(const Entry &entry)
{
    const QString name = QString::fromUtf8(entry.name);
    return entry.ending == SettingsTable::Ending::Colon ? name + QStringLiteral(" :") : name;
}

// The entry of `key`; none, with a warning that names the key, for a
// setting nobody gave a label: a misspelt key in the scene shows in the log.
const Entry *find(const QString &key)
{
    const Entry *entry = SettingsTable::find(key.toStdString());
    if (entry && entry->name)
        return entry;
    // The key comes from the caller and may be of any length; the cut at 100 characters bounds the
    // log line.
    qWarning().noquote() << QStringLiteral("No label for the setting \"%1\"").arg(key.left(100));
    return nullptr;
}

} // namespace

QString SettingLabels::label(const QString &key)
{
    const Entry *entry = find(key);
    return entry ? labelOf(*entry) : QString();
}

QString SettingLabels::name(const QString &key)
{
    const Entry *entry = find(key);
    return entry ? QString::fromUtf8(entry->name) : QString();
}

QString SettingLabels::valueText(const QString &key, int figure)
{
    const Entry *entry = find(key);
    if (!entry)
        return QString::number(figure);
    // Checked for sign before it serves as an index. With `columns` (minimum 0, step 1, four
    // names), 0 reads "auto" and 3 reads "3"; 4 is past the names and falls through to the plain
    // figure.
    const int step = figure - entry->minimum;
    if (entry->valueNames && step >= 0 && step % entry->step == 0 &&
        step / entry->step < entry->valueNameCount)
        return QString::fromUtf8(entry->valueNames[step / entry->step]);
    return QString::number(figure) + QString::fromUtf8(entry->unit);
}

QString SettingLabels::marqueeLimitNotice()
{
    return QStringLiteral("Message limité à %1 caractères").arg(DS::marquee.maxLength);
}

QJsonObject SettingLabels::json()
{
    QJsonObject labels;
    for (const Entry &entry : SettingsTable::kSettings) {
        if (!entry.name)
            continue;
        labels.insert(QLatin1String(entry.key),
                      QJsonObject{{QStringLiteral("label"), labelOf(entry)},
                                  {QStringLiteral("name"), QString::fromUtf8(entry.name)},
                                  {QStringLiteral("unit"), QString::fromUtf8(entry.unit)}});
    }
    // `marquee` has no name in the table, so the loop skipped it and this insert replaces nothing.
    labels.insert(QLatin1String(DS::marquee.key),
                  QJsonObject{{QStringLiteral("limitNotice"), marqueeLimitNotice()}});
    return labels;
}
