#pragma once

#include "jsonreader.h"
#include "settingstable.h"

#include <QtGlobal>

#include <string_view>

class QSettings;
class QString;
class QStringList;

// A display setting stored as a whole number: its key in the settings store,
// the value used when nothing is stored, and the range the operator's keys and
// buttons move it in, by `step`. Whoever changes one of these values (the
// panel's keys, a remote page) keeps it within this range, so that what is
// stored is always a value the next run accepts as it is.
struct IntSetting
{
    const char *key;
    int defaultValue;
    int minimum;
    int maximum;
    int step;
    // The operator's "+" lowers the stored value, where a lower value is more
    // of what the operator sees.
    bool plusLowers = false;

    constexpr bool contains(qint64 value) const { return value >= minimum && value <= maximum; }
    constexpr int bounded(qint64 value) const
    {
        return int(value < minimum ? minimum : value > maximum ? maximum : value);
    }
    // The change the operator's "+" makes; "-" makes the opposite one.
    constexpr int plusStep() const { return plusLowers ? -step : step; }
    constexpr int plus(int value) const { return bounded(qint64(value) + plusStep()); }
    constexpr int minus(int value) const { return bounded(qint64(value) - plusStep()); }

    // Whether `value` is a whole number of steps from `minimum`: what the
    // buttons reach from the default, and all a remote page may send.
    constexpr bool isOnStep(qint64 value) const { return (value - minimum) % step == 0; }
    // Where a remote page's "+" (`plusButton`) or "-" takes `value`: to the
    // next value on the steps that way (from a value stored off them too),
    // within the range and no higher than `highest`, the most the display
    // can show now.
    constexpr int remoteTarget(int value, bool plusButton, int highest) const
    {
        const qint64 offset = qint64(bounded(value)) - minimum;
        const bool up = plusButton != plusLowers;
        const qint64 steps = up ? offset / step + 1 : (offset + step - 1) / step - 1;
        const qint64 top = (qint64(highest < maximum ? highest : maximum) - minimum) / step;
        const qint64 kept = steps > top ? top : steps;
        return int(minimum + (kept < 0 ? 0 : kept) * step);
    }
};

// A display setting stored as a switch.
struct BoolSetting
{
    const char *key;
    bool defaultValue;
    // What a stored value that is neither true nor false gives: the default,
    // unless the switch opens the display to others, which then fails closed.
    bool unreadableValue = defaultValue;
};

// A display setting stored as text of at most `maxLength` characters; empty
// when nothing is stored.
struct TextSetting
{
    const char *key;
    int maxLength;
};

// A display setting stored as a list of names, at most `maxCount` of them.
struct ListSetting
{
    const char *key;
    int maxCount;
};

// A display setting stored as a message the big screen shows: `defaultText`
// (UTF-8) when nothing is stored. It is a line of the screen, so it holds no
// more than any text the screen shows.
struct MessageSetting
{
    const char *key;
    const char *defaultText;
    static constexpr int maxLength = JsonReader::kMaxShownLength;
};

// The typed descriptions of the settings of the table (settingstable.h): the
// controller, the list model, the remote page and anything else that reads,
// writes or checks a setting use these, or the table itself.
namespace DisplaySettings {

constexpr IntSetting intSetting(std::string_view key)
{
    const SettingsTable::Entry &e = SettingsTable::entry(key);
    return e.type == SettingsTable::Type::Number
               ? IntSetting{e.key, e.defaultNumber, e.minimum, e.maximum, e.step, e.plusLowers}
               : throw "not a number";
}

constexpr BoolSetting boolSetting(std::string_view key)
{
    const SettingsTable::Entry &e = SettingsTable::entry(key);
    return e.type == SettingsTable::Type::Switch
               ? BoolSetting{e.key, e.defaultSwitch, e.unreadableSwitch}
               : throw "not a switch";
}

constexpr TextSetting textSetting(std::string_view key)
{
    const SettingsTable::Entry &e = SettingsTable::entry(key);
    return e.type == SettingsTable::Type::Text ? TextSetting{e.key, e.maxLength}
                                               : throw "not a text";
}

constexpr ListSetting listSetting(std::string_view key)
{
    const SettingsTable::Entry &e = SettingsTable::entry(key);
    return e.type == SettingsTable::Type::List ? ListSetting{e.key, e.maxLength}
                                               : throw "not a list";
}

constexpr MessageSetting messageSetting(std::string_view key)
{
    const SettingsTable::Entry &e = SettingsTable::entry(key);
    return e.type == SettingsTable::Type::Message ? MessageSetting{e.key, e.defaultText}
                                                  : throw "not a message";
}

inline constexpr IntSetting speed = intSetting("speed");
// What the operator sees of the speed, on the panel, in its notice and on the
// remote page: rows per 100 seconds rather than the duration of a step.
int speedFigure(int stepMs);
inline constexpr IntSetting fontRatio = intSetting("fontRatio");
inline constexpr IntSetting rowHeight = intSetting("rowHeight");
inline constexpr IntSetting screenMargin = intSetting("screenMargin");
inline constexpr IntSetting advertLineCount = intSetting("advertLineCount");
inline constexpr IntSetting highlightSeconds = intSetting("highlightSeconds");

inline constexpr BoolSetting positionChecked = boolSetting("positionChecked");
inline constexpr BoolSetting progressChecked = boolSetting("progressChecked");
inline constexpr BoolSetting trendChecked = boolSetting("trendChecked");
inline constexpr BoolSetting clubChecked = boolSetting("clubChecked");
inline constexpr BoolSetting displayMarquee = boolSetting("displayMarquee");
inline constexpr BoolSetting displayAdvert = boolSetting("displayAdvert");
inline constexpr BoolSetting fullScreen = boolSetting("fullScreen");
inline constexpr BoolSetting keepScreenOn = boolSetting("keepScreenOn");
inline constexpr BoolSetting remoteEnabled = boolSetting("remoteEnabled");
inline constexpr IntSetting remotePort = intSetting("remotePort");

inline constexpr TextSetting pinnedServer = textSetting("pinnedServer");
inline constexpr TextSetting advertFile = textSetting("advertFile");
inline constexpr MessageSetting marquee = messageSetting("marquee");
inline constexpr ListSetting shownCategories = listSetting("shownCategories");
inline constexpr ListSetting shownDocumentTypes = listSetting("shownDocumentTypes");

// The stored value of `setting`, within its range. Nothing stored gives the
// default. A stored value outside the range gives the nearest bound, and one
// that is not a number gives the default; either logs one warning naming the
// key, the stored value and the value used, and stores the value used, so
// that a hand edit or a half-written file is mended once.
int read(QSettings &settings, const IntSetting &setting);
// A switch is stored as true or false; yes, on and 1, and no, off and 0, are
// read too, in any case, and left as they are.
// Anything else gives the setting's unreadableValue, with the same warning
// and mending.
bool read(QSettings &settings, const BoolSetting &setting);
// A stored text that is too long gives the empty default, with one warning,
// and the default is stored.
QString read(QSettings &settings, const TextSetting &setting);
// The stored names as they are; the one who uses them checks them.
QStringList read(QSettings &settings, const ListSetting &setting);
// A stored message that is too long is cut to the limit, with one warning,
// and the cut message is stored.
QString read(QSettings &settings, const MessageSetting &setting);

// `text` cut to the message's limit, never inside a character.
QString bounded(const MessageSetting &setting, const QString &text);

// Stores `value` under the setting's key.
void write(QSettings &settings, const IntSetting &setting, int value);
void write(QSettings &settings, const BoolSetting &setting, bool value);
void write(QSettings &settings, const TextSetting &setting, const QString &value);
void write(QSettings &settings, const ListSetting &setting, const QStringList &value);

} // namespace DisplaySettings
