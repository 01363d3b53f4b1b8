#pragma once

#include "model/documenttype.h"
#include "model/jsonreader.h"

#include <QtGlobal>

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
    constexpr int stepUp(int value) const { return bounded(qint64(value) + step); }
    constexpr int stepDown(int value) const { return bounded(qint64(value) - step); }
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

// The one definition of the display settings stored as numbers, switches,
// bounded texts, messages and lists: the controller, the list model, the
// remote page and anything else that reads, writes or checks them use these.
// Not here: the remote page's own settings (RemoteControl).
namespace DisplaySettings {

// Duration in milliseconds of the scroll step that moves the list by one row:
// smaller is faster, so the operator's "+" shortens it.
inline constexpr IntSetting speed{"speed", 700, 100, 2000, 10, true};
// What the operator sees of the speed, on the panel, in its notice and on the
// remote page: rows per 100 seconds rather than the duration of a step.
int speedFigure(int stepMs);
// Text size as a percentage of the row height.
inline constexpr IntSetting fontRatio{"fontRatio", 90, 30, 100, 5};
// Row height in pixels.
inline constexpr IntSetting rowHeight{"rowHeight", 30, 15, 150, 1};
// The share of each edge of the screen, in percent, that the picture leaves
// empty: TVs that overscan cut that much of their input away.
inline constexpr IntSetting screenMargin{"screenMargin", 0, 0, 5, 1};
// Height of the advert banner in rows (the banner is centred on an odd count).
inline constexpr IntSetting advertLineCount{"advertLineCount", 5, 5, 31, 2};
// How long, in seconds of being on screen, a row a new document changed
// stands out; 0: never.
inline constexpr IntSetting highlightSeconds{"highlightSeconds", 5, 0, 30, 1};

inline constexpr BoolSetting positionChecked{"positionChecked", true};
inline constexpr BoolSetting progressChecked{"progressChecked", true};
inline constexpr BoolSetting trendChecked{"trendChecked", true};
inline constexpr BoolSetting clubChecked{"clubChecked", false};
inline constexpr BoolSetting displayMarquee{"displayMarquee", true};
inline constexpr BoolSetting displayAdvert{"displayAdvert", false};
// Whether the window is full screen: a display that comes back after a crash
// or a power cut comes back as the operator left it.
inline constexpr BoolSetting fullScreen{"fullScreen", false};
// Whether the display keeps the screen from blanking while it runs: a hall
// leaves it alone all day.
inline constexpr BoolSetting keepScreenOn{"keepScreenOn", true};

// The announced host of the results server the display is pinned to; empty:
// any announced server is followed. No host name is longer.
inline constexpr TextSetting pinnedServer{"pinnedServer", 255};
// The picture of the advert banner, as a file URL; empty: the built-in banner.
// No path is longer.
inline constexpr TextSetting advertFile{"advertFile", 4096};
// The header's scrolling message.
inline constexpr MessageSetting marquee{
    "marquee", "Retrouvez les résultats en direct sur internet à l'adresse: resultats.kolven.fr"};
// The categories this screen shows; empty: all of them. More than any
// competition holds.
inline constexpr ListSetting shownCategories{"shownCategories", 256};
// The document types this screen shows, by their wire names
// (DocumentType::wireName); empty: all of them.
inline constexpr ListSetting shownDocumentTypes{"shownDocumentTypes", DocumentType::Count};

// The stored value of `setting`, within its range. Nothing stored gives the
// default. A stored value outside the range gives the nearest bound, and one
// that is not a number gives the default; either logs one warning naming the
// key, the stored value and the value used, and stores the value used, so
// that a hand edit or a half-written file is mended once.
int read(QSettings &settings, const IntSetting &setting);
// A switch is stored as true or false; 1 and 0 are read too, in any case.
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
