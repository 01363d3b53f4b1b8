#pragma once

#include "settingstable.h"

#include <QQmlPropertyMap>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

// The values of the settings of the table (settingstable.h), read from the
// settings file when the store is made and written to it on every change.
// Each value is kept within its setting's rule: a number within its range, a
// message within its length, a text no longer than its limit.
//
// The scene binds to it as `settings`: each setting is a property named by
// its key, holding the value the display uses. The controller and the list
// model follow `changed` for the settings they act on.
//
// A number may be held under a ceiling, the most the display can show now
// (the rows no higher than the scene's width allows): the value used is then
// no higher than the ceiling, while the value chosen is kept and comes back
// when the ceiling rises.
class SettingsStore : public QQmlPropertyMap
{
    Q_OBJECT

public:
    explicit SettingsStore(QObject *parent = nullptr);

    // The store shared by every part of the display made without one of its
    // own, for as long as one of them lives: made, and the settings read,
    // when the first of them is made.
    static std::shared_ptr<SettingsStore> shared();

    // value(key) is the value the display uses; invalid for a key not in
    // the table.
    template <typename T> T get(const QString &key) const { return value(key).value<T>(); }
    // Whether a value was stored or chosen, rather than the default used.
    bool isStored(const QString &key) const;

    enum class Write {
        IfChanged,
        // Stored and signalled even when the value stays: whoever follows the
        // setting applies it again.
        Always,
    };

    // Brought within the setting's rule; stored and signalled when that
    // changes the value. Returns whether it did. A text longer than its
    // limit is refused, with a warning.
    Q_INVOKABLE bool set(const QString &key, const QVariant &value)
    {
        return set(key, value, Write::IfChanged);
    }
    bool set(const QString &key, const QVariant &value, Write write);
    // The operator's "+" and "-" on a number: one step from the value used.
    // "+" at the ceiling is refused: `atCeiling` says so.
    Q_INVOKABLE void plus(const QString &key);
    Q_INVOKABLE void minus(const QString &key);
    // What the operator reads of a number's value: its figure (the speed's
    // rows per 100 seconds) followed by its unit, "90%", or the name of the
    // value (SettingLabels::valueText).
    Q_INVOKABLE QString valueText(const QString &key) const { return valueTextOf(key, value(key)); }
    // The same of `value`: a binding on valueTextOf(key, settings[key])
    // follows the setting.
    Q_INVOKABLE QString valueTextOf(const QString &key, const QVariant &value) const;
    // The figure alone.
    Q_INVOKABLE int figure(const QString &key) const { return figureOf(key, value(key)); }
    int figureOf(const QString &key, const QVariant &value) const;

    // The rows of the panel's settings page, one for each setting the table
    // puts there, in the table's order: {key, name, kind}, where `name` names
    // the row's objects and `kind` is "stepper" for a number (a value between
    // a "-" and a "+") and "check" for a switch.
    Q_INVOKABLE QVariantList displayRows() const;

    // The value used while none is stored or chosen, instead of the
    // default: the rows follow the screen. Nothing is stored.
    void follow(const QString &key, int value);
    // Within the number's range; its maximum lifts it.
    void setCeiling(const QString &key, int ceiling);
    int ceiling(const QString &key) const;

signals:
    // The value the display uses changed.
    void changed(const QString &key, const QVariant &value);
    // The operator's "+" was refused: the number is at its ceiling.
    void atCeiling(const QString &key);

protected:
    // What the scene assigns goes through set().
    QVariant updateValue(const QString &key, const QVariant &input) override;

private:
    struct Number
    {
        int chosen = 0;
        int ceiling = 0;
    };

    QVariant bounded(const SettingsTable::Entry &entry, const QVariant &value) const;
    bool setNumber(const SettingsTable::Entry &entry, int value, Write write);
    // Publishes `value` as the one used, and signals it when it changed.
    void use(const QString &key, const QVariant &value, Write write = Write::IfChanged);
    void readAll();

    QSettings m_settings;
    QHash<QString, Number> m_numbers;
    QSet<QString> m_stored;
};
