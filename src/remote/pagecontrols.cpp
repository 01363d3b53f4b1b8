/*
 * Turns the settings table into a JSON array in a single pass. json() picks the entries to
 * describe, has stepper() or checkBox() build the fields special to the kind, then adds the fields
 * both kinds share. Nothing is kept between calls.
 */
#include "pagecontrols.h"

#include "model/settinglabels.h"
#include "model/settingstable.h"

#include <QJsonObject>

namespace {

using SettingsTable::Entry;
using SettingsTable::Type;

// The page's section of a setting: that of the panel's page showing it; the
// settings' section for one only the keys or the page show.
QString sectionOf(const Entry &entry)
{
    // The order decides for an entry shown in both places: the marquee wins over the advert.
    if (entry.shows(SettingsTable::Marquee))
        return QStringLiteral("marquee");
    if (entry.shows(SettingsTable::Advert))
        return QStringLiteral("advert");
    return QStringLiteral("display");
}

QJsonObject stepper(const Entry &entry)
{
    QJsonObject control{{QStringLiteral("kind"), QStringLiteral("stepper")},
                        {QStringLiteral("unit"), QString::fromUtf8(entry.unit)},
                        {QStringLiteral("min"), entry.minimum},
                        {QStringLiteral("max"), entry.maximum},
                        {QStringLiteral("step"), entry.step}};
    // Without value names the "choices" key is left out altogether. With a valueNameCount of 3, it
    // lists names 0 to 2 in table order.
    if (entry.valueNames) {
        QJsonArray choices;
        for (int i = 0; i < entry.valueNameCount; ++i)
            choices.append(QString::fromUtf8(entry.valueNames[i]));
        control.insert(QStringLiteral("choices"), choices);
    }
    return control;
}

QJsonObject checkBox(const Entry &entry)
{
    return {{QStringLiteral("kind"), QStringLiteral("switch")},
            {QStringLiteral("grouped"), entry.shows(SettingsTable::Display)}};
}

} // namespace

QJsonArray PageControls::json()
{
    QJsonArray controls;
    for (const Entry &entry : SettingsTable::kSettings) {
        if (!entry.shows(SettingsTable::Page))
            continue;
        // Past this test an entry that is not a number must be a switch, which the choice of
        // builder below relies on.
        if (entry.type != Type::Number && entry.type != Type::Switch)
            continue;
        const QString key = QLatin1String(entry.key);
        QJsonObject control = entry.type == Type::Number ? stepper(entry) : checkBox(entry);
        control.insert(QStringLiteral("key"), key);
        control.insert(QStringLiteral("section"), sectionOf(entry));
        control.insert(QStringLiteral("label"), SettingLabels::label(key));
        control.insert(QStringLiteral("name"), SettingLabels::name(key));
        controls.append(control);
    }
    return controls;
}
