/*
 * Loads the settings of the table into a property map, then takes each later choice through a
 * check, the settings file and one publishing step. Numbers have a path of their own, since they
 * carry both a chosen value and a ceiling, and the lower of the two is the one published.
 * Assignments from QML join the same path as calls from C++. Following the screen and moving a
 * ceiling publish a value without writing it to the file.
 */
#include "settingsstore.h"

#include "displaysettings.h"
#include "settinglabels.h"

#include <QCoreApplication>
#include <QDebug>
#include <QStringList>

#include <algorithm>

namespace {

using SettingsTable::Entry;
using SettingsTable::Type;

const Entry *entryOf(const QString &key)
{
    return SettingsTable::find(key.toStdString());
}

IntSetting numberOf(const Entry &entry)
{
    return DisplaySettings::intSetting(entry.key);
}

} // namespace

// Passing `this` to the base gives the map this class's meta-object, so that QML finds its
// invokables and signals.
SettingsStore::SettingsStore(QObject *parent)
    : QQmlPropertyMap(this, parent)
{
    readAll();
}

std::shared_ptr<SettingsStore> SettingsStore::shared()
{
    // Weak, so that the store goes with its last holder; a later call then makes a new one, which
    // reads the file again.
    static std::weak_ptr<SettingsStore> current;
    std::shared_ptr<SettingsStore> store = current.lock();
    if (!store) {
        store = std::make_shared<SettingsStore>();
        current = store;
        // The lookup ends with the application: a model or controller that
        // outlives it has been leaked, and the store's connections to it,
        // reachable from this global, would hide it from the leak check.
        if (QCoreApplication *application = QCoreApplication::instance())
            QObject::connect(application, &QObject::destroyed, [] { current.reset(); });
    }
    return store;
}

void SettingsStore::readAll()
{
    // Values go straight into the map rather than through use(), so `changed` is not emitted
    // during construction.
    for (const Entry &entry : SettingsTable::kSettings) {
        const QString key = QLatin1String(entry.key);
        if (m_settings.contains(key))
            m_stored.insert(key);
        switch (entry.type) {
        case Type::Number: {
            const int value = DisplaySettings::read(m_settings, numberOf(entry));
            // The ceiling starts at the table's maximum and holds nothing down until setCeiling()
            // lowers it.
            m_numbers.insert(key, Number{value, entry.maximum});
            insert(key, value);
            break;
        }
        case Type::Switch:
            insert(key, DisplaySettings::read(m_settings, DisplaySettings::boolSetting(entry.key)));
            break;
        case Type::Text:
            insert(key, DisplaySettings::read(m_settings, DisplaySettings::textSetting(entry.key)));
            break;
        case Type::Message:
            insert(key,
                   DisplaySettings::read(m_settings, DisplaySettings::messageSetting(entry.key)));
            break;
        case Type::List:
            insert(key, DisplaySettings::read(m_settings, DisplaySettings::listSetting(entry.key)));
            break;
        }
    }
}

bool SettingsStore::isStored(const QString &key) const
{
    return m_stored.contains(key);
}

QVariant SettingsStore::bounded(const Entry &entry, const QVariant &value) const
{
    switch (entry.type) {
    case Type::Number:
        return numberOf(entry).bounded(value.toLongLong());
    case Type::Switch:
        return value.toBool();
    case Type::Text:
        // Left at full length: set() refuses an overlong text before it gets here.
        return value.toString();
    case Type::Message:
        return DisplaySettings::bounded(DisplaySettings::messageSetting(entry.key),
                                        value.toString());
    case Type::List:
        return value.toStringList();
    }
    return {};
}

bool SettingsStore::set(const QString &key, const QVariant &value, Write write)
{
    const Entry *entry = entryOf(key);
    if (!entry) {
        qWarning().noquote() << QStringLiteral("No setting \"%1\"").arg(key.left(100));
        return false;
    }
    if (entry->type == Type::Number)
        return setNumber(*entry, bounded(*entry, value).toInt(), write);
    if (entry->type == Type::Text && value.toString().size() > entry->maxLength) {
        qWarning().noquote() << QStringLiteral("%1 longer than %2 characters is refused")
                                    .arg(key)
                                    .arg(entry->maxLength);
        return false;
    }
    const QVariant used = bounded(*entry, value);
    // Compared after bounding: an input that comes down to the value in use writes nothing.
    if (write == Write::IfChanged && used == this->value(key))
        return false;
    m_settings.setValue(key, used);
    m_stored.insert(key);
    use(key, used, write);
    return true;
}

bool SettingsStore::setNumber(const Entry &entry, int value, Write write)
{
    const QString key = QLatin1String(entry.key);
    Number &number = m_numbers[key];
    // A choice above the ceiling is lowered before it is kept. With 60 chosen under a ceiling of
    // 40, setting 50 stores 40: the value in use stays 40, so IfChanged signals nothing, yet the
    // 60 is gone and a higher ceiling no longer brings it back.
    value = std::min(value, number.ceiling);
    // Marked even when the call then returns early: picking the very value the display follows is
    // a choice, and follow() leaves the setting alone from then on.
    m_stored.insert(key);
    const int used = std::min(number.chosen, number.ceiling);
    if (write == Write::IfChanged && value == number.chosen && value == used)
        return false;
    number.chosen = value;
    m_settings.setValue(key, value);
    use(key, value, write);
    return true;
}

void SettingsStore::plus(const QString &key)
{
    const Entry *entry = entryOf(key);
    if (!entry || entry->type != Type::Number)
        return;
    const int used = value(key).toInt();
    // Only a ceiling below the table's maximum is reported: a row height of 40 under a ceiling of
    // 40 is, one of 150 at the maximum of 150 is not. Where "+" lowers the value, it moves away
    // from the ceiling, so the check does not apply.
    if (used >= ceiling(key) && ceiling(key) < entry->maximum && !entry->plusLowers) {
        emit atCeiling(key);
        return;
    }
    setNumber(*entry, numberOf(*entry).plus(used), Write::IfChanged);
}

void SettingsStore::minus(const QString &key)
{
    const Entry *entry = entryOf(key);
    // Steps from the value used, not the one chosen: with 60 held at 40, a step of 1 gives 39, a
    // change the operator sees at once.
    if (entry && entry->type == Type::Number)
        setNumber(*entry, numberOf(*entry).minus(value(key).toInt()), Write::IfChanged);
}

int SettingsStore::figureOf(const QString &key, const QVariant &value) const
{
    const Entry *entry = entryOf(key);
    const int used = value.toInt();
    // A speed of 700 ms gives (100000 + 350) / 700 = 143; a setting without a conversion gives its
    // own value.
    return entry && entry->figure ? entry->figure(used) : used;
}

QString SettingsStore::valueTextOf(const QString &key, const QVariant &value) const
{
    return SettingLabels::valueText(key, figureOf(key, value));
}

QVariantList SettingsStore::displayRows() const
{
    QVariantList rows;
    for (const Entry &entry : SettingsTable::kSettings) {
        if (!entry.shows(SettingsTable::Display))
            continue;
        const bool check = entry.type == Type::Switch;
        rows.append(QVariantMap{
            {QStringLiteral("key"), QLatin1String(entry.key)},
            {QStringLiteral("name"), QLatin1String(entry.panelName)},
            {QStringLiteral("kind"), check ? QStringLiteral("check") : QStringLiteral("stepper")}});
    }
    return rows;
}

void SettingsStore::follow(const QString &key, int value)
{
    const Entry *entry = entryOf(key);
    if (!entry || entry->type != Type::Number || isStored(key))
        return;
    Number &number = m_numbers[key];
    // Kept before the ceiling is applied, and the key is not marked as stored, so later calls can
    // still move it.
    number.chosen = numberOf(*entry).bounded(value);
    use(key, std::min(number.chosen, number.ceiling));
}

void SettingsStore::setCeiling(const QString &key, int ceiling)
{
    const Entry *entry = entryOf(key);
    if (!entry || entry->type != Type::Number)
        return;
    Number &number = m_numbers[key];
    number.ceiling = numberOf(*entry).bounded(ceiling);
    // The chosen value is untouched: 60 under a ceiling of 40 is used as 40, and a ceiling raised
    // to 150 brings 60 back.
    use(key, std::min(number.chosen, number.ceiling));
}

int SettingsStore::ceiling(const QString &key) const
{
    // A key that has no number gives 0, and value() adds no entry to the hash as operator[] would.
    return m_numbers.value(key).ceiling;
}

void SettingsStore::use(const QString &key, const QVariant &value, Write write)
{
    if (write == Write::IfChanged && this->value(key) == value)
        return;
    // Inserted before the signal, so that a slot reading value(key) finds the new value.
    insert(key, value);
    emit changed(key, value);
}

QVariant SettingsStore::updateValue(const QString &key, const QVariant &input)
{
    set(key, input);
    // The map keeps what is returned here, not the input: after a refused text that is the old
    // value, after a number the one held within its limits.
    return value(key);
}
