/*
 * Reads the display's settings from a QSettings store the caller passes in, and writes them back
 * to it; nothing is cached here, so each read sees the store as it is. A key that is missing
 * yields the default without being stored. For numbers, switches and messages, the stored value is
 * first turned into text and then checked; one that fails is replaced in the store, so the next
 * read accepts it silently. Lists are returned unchecked, and the write functions store what they
 * are given.
 */
#include "displaysettings.h"

#include "logexcerpt.h"

#include <QDebug>
#include <QSettings>
#include <QStringList>

#include <cmath>

namespace DisplaySettings {

namespace {

// The stored text of a value; a list (a value with commas in the settings
// file) is shown as it was written.
QString storedText(const QVariant &value)
{
    // QVariant turns a list of several items into an empty string, so without the join a stored
    // 1,5 would be logged as if nothing had been written.
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

void warnAndStore(QSettings &settings, const char *key, const QString &stored,
                  const QString &reason, const QVariant &used)
{
    // The four texts go in through a single arg() call, so a stored value that itself contains
    // "%3" is logged as it stands instead of being filled in.
    qWarning().noquote() << QStringLiteral("Setting \"%1\": stored value %2 %3, using %4")
                                .arg(QLatin1String(key), LogExcerpt::quoted(stored), reason,
                                     used.toString());
    settings.setValue(QLatin1String(key), used);
}

void warnAndStore(QSettings &settings, const IntSetting &setting, const QString &stored,
                  const QString &reason, int used)
{
    warnAndStore(settings, setting.key, stored, reason, used);
}

} // namespace

int read(QSettings &settings, const IntSetting &setting)
{
    const QString key = QLatin1String(setting.key);
    if (!settings.contains(key))
        return setting.defaultValue;

    const QString stored = storedText(settings.value(key));
    const QString trimmed = stored.trimmed();
    bool whole = false;
    const qlonglong value = trimmed.toLongLong(&whole);
    // The range is checked in 64 bits before the cast: 4294967297 would otherwise wrap to 1 and
    // could pass as valid.
    if (whole && setting.contains(value))
        return int(value);

    // A fraction or a number too long for 64 bits is still a number: it is
    // brought into the range like any other.
    bool number = whole;
    double real = double(value);
    if (!whole)
        real = trimmed.toDouble(&number);
    if (!number || std::isnan(real)) {
        warnAndStore(settings, setting, stored, QStringLiteral("is not a number"),
                     setting.defaultValue);
        return setting.defaultValue;
    }

    // Clamping comes before rounding, so lround() only gets values that fit an int. As both bounds
    // are whole, rounding cannot leave the range again.
    if (real < setting.minimum || real > setting.maximum) {
        const int used = real < setting.minimum ? setting.minimum : setting.maximum;
        warnAndStore(
            settings, setting, stored,
            QStringLiteral("is outside %1 to %2").arg(setting.minimum).arg(setting.maximum), used);
        return used;
    }
    // Halves round away from zero: 12.4 gives 12, 12.5 gives 13.
    const int used = int(std::lround(real));
    warnAndStore(settings, setting, stored, QStringLiteral("is not a whole number"), used);
    return used;
}

bool read(QSettings &settings, const BoolSetting &setting)
{
    const QString key = QLatin1String(setting.key);
    if (!settings.contains(key))
        return setting.defaultValue;

    // What the settings file holds after a write, and the obvious hand edits
    // of it, in any case; anything else (a typo, "2") is no answer at all,
    // not "on".
    static const QStringList kOn{QStringLiteral("true"), QStringLiteral("yes"),
                                 QStringLiteral("on"), QStringLiteral("1")};
    static const QStringList kOff{QStringLiteral("false"), QStringLiteral("no"),
                                  QStringLiteral("off"), QStringLiteral("0")};
    // A value held as a bool becomes "true" or "false" here, so it matches the same lists as text.
    // A key stored with empty text matches neither list and gives unreadableValue, not the
    // default.
    const QString stored = storedText(settings.value(key));
    const QString trimmed = stored.trimmed();
    if (kOn.contains(trimmed, Qt::CaseInsensitive))
        return true;
    if (kOff.contains(trimmed, Qt::CaseInsensitive))
        return false;
    warnAndStore(settings, setting.key, stored, QStringLiteral("is not true or false"),
                 setting.unreadableValue);
    return setting.unreadableValue;
}

QString read(QSettings &settings, const TextSetting &setting)
{
    const QString key = QLatin1String(setting.key);
    // A missing key needs no test of its own: its invalid QVariant converts to an empty string,
    // which is the default.
    const QString stored = settings.value(key).toString();
    // The size counts UTF-16 code units, and a text of exactly maxLength is kept.
    if (stored.size() <= setting.maxLength)
        return stored;
    qWarning().noquote() << QStringLiteral("Setting \"%1\": stored value longer than %2 "
                                           "characters, using \"\"")
                                .arg(key)
                                .arg(setting.maxLength);
    settings.setValue(key, QString());
    return QString();
}

QStringList read(QSettings &settings, const ListSetting &setting)
{
    // A lone name read back as a plain string becomes a list of one, and a missing key gives an
    // empty list. maxCount is not applied here.
    return settings.value(QLatin1String(setting.key)).toStringList();
}

QString read(QSettings &settings, const MessageSetting &setting)
{
    const QString key = QLatin1String(setting.key);
    // Testing for the key, not for empty text, lets an operator's empty message stay empty instead
    // of bringing the default back.
    if (!settings.contains(key))
        return QString::fromUtf8(setting.defaultText);
    const QString stored = storedText(settings.value(key));
    const QString used = bounded(setting, stored);
    if (used.size() == stored.size())
        return stored;
    qWarning().noquote() << QStringLiteral("Setting \"%1\": stored value longer than %2 "
                                           "characters, using its first %3")
                                .arg(key)
                                .arg(setting.maxLength)
                                .arg(used.size());
    settings.setValue(key, used);
    return used;
}

// The setting goes unused because maxLength is one static constant shared by all messages.
QString bounded(const MessageSetting &, const QString &text)
{
    return JsonReader::shown(text);
}

int speedFigure(int stepMs)
{
    return SettingsTable::rowsPer100Seconds(stepMs);
}

// The value is not clamped: one outside the range is stored as given, and the next read warns and
// replaces it.
void write(QSettings &settings, const IntSetting &setting, int value)
{
    settings.setValue(QLatin1String(setting.key), value);
}

void write(QSettings &settings, const BoolSetting &setting, bool value)
{
    settings.setValue(QLatin1String(setting.key), value);
}

// A text over maxLength is stored whole here, but the next read drops it entirely, so callers must
// check the length first.
void write(QSettings &settings, const TextSetting &setting, const QString &value)
{
    settings.setValue(QLatin1String(setting.key), value);
}

void write(QSettings &settings, const ListSetting &setting, const QStringList &value)
{
    settings.setValue(QLatin1String(setting.key), value);
}

} // namespace DisplaySettings
