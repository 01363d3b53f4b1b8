#pragma once

#include "documenttype.h"
#include "jsonreader.h"

#include <iterator>
#include <string_view>

// Every setting of the display, each written once: its key in the settings
// file, its type, default, range and step, what the operator reads of it,
// where it shows and who acts on it. The store (SettingsStore) holds the
// values and keeps them within these rules, the labels (SettingLabels) and
// the remote page's reader, writer and checks follow from here, and the
// typed descriptions of displaysettings.h are taken from here.
//
// To add a setting, a newcomer touches two files: this table and the code
// that acts on it; a third for a control placed by hand on the panel's
// Marquee or Advert page.
//  1. this table: its entry in kSettings below, a number, switch, text,
//     message or list (a number whose values are a few choices names them
//     with `.readAs`), with its label (`.label`), where it shows (`.on`) and
//     who acts on it (`.observedBy`). That alone gives it its stored value
//     (read, kept within its rule, mended and written by SettingsStore), its
//     label and unit, its row on the panel's Display page (a stepper for a
//     number, a check box for a switch, named after `.on`'s second argument,
//     in the table's order) and, with `Page`, its reading and changing by the
//     remote page's requests and, a number or a switch, its control on the
//     remote page (PageControls), in the table's order, in the page's section
//     for the panel's page it shows on (Display or none, Marquee, Advert).
//  2. the code that acts on it: QML binds `settings.<key>`; C++ reads
//     SettingsStore::value(key) and follows SettingsStore::changed.
//  3. on the panel's Marquee or Advert page, its control placed by hand on
//     that page, named after `.on`'s second argument.
// tst_settingstable walks this table: store, file, remote page and panel.
namespace SettingsTable {

enum class Type { Number, Switch, Text, Message, List };

// Whether the label introduces what follows it (a value between its
// buttons, a text field) and so ends with " :", or names the check box it
// stands beside.
enum class Ending { None, Colon };

// The pages of the operator's panel that show settings, and the remote page.
// A setting on the panel's Display page gets a row there from this table; on
// the other pages its control is placed by hand.
enum Where : unsigned {
    Nowhere = 0,
    Display = 1 << 0,   // the panel's settings page: a stepper or a check box
    Marquee = 1 << 1,   // the panel's message page
    Advert = 1 << 2,    // the panel's advert page
    Keys = 1 << 3,      // only the operator's keys (full screen)
    Page = 1 << 4,      // read and changed on the remote page, a number or a
                        // switch by its control there
    PageReads = 1 << 5, // read on the remote page, changed by other requests
};

// Who acts on a change; the scene binds to whatever it shows itself.
enum class Observer {
    Scene,         // only bound in QML
    Controller,    // the connection status and pinning
    ListModel,     // the rows, their height and what the screen shows
    Application,   // the window and the screen's power
    RemoteControl, // whether the remote page is served, and on which port
};

// A list's names: free texts, or document types by their wire names.
enum class Names { Texts, DocumentTypes };

struct Entry
{
    const char *key = nullptr;
    Type type = Type::Number;
    // Number
    int defaultNumber = 0;
    int minimum = 0;
    int maximum = 0;
    int step = 1;
    // The operator's "+" lowers the stored value, where a lower value is more
    // of what the operator sees.
    bool plusLowers = false;
    // What the operator sees of the value; absent: the value itself.
    int (*figure)(int value) = nullptr;
    // A choice among a few values: what each reads as, from `minimum` by
    // `step` ("auto", "1", "2", "3"), in place of its figure and unit.
    const char *const *valueNames = nullptr;
    int valueNameCount = 0;
    // Switch. A stored value that is not understood gives `unreadableSwitch`.
    bool defaultSwitch = false;
    bool unreadableSwitch = false;
    // Text and Message: the most characters; List: the most names.
    int maxLength = 0;
    const char *defaultText = ""; // Message, UTF-8
    Names names = Names::Texts;   // List
    // What the operator reads, UTF-8: the name alone ("Taille de police"),
    // and the unit written right after the figure, spacing included. No
    // name: the setting has no label.
    const char *name = nullptr;
    const char *unit = "";
    Ending ending = Ending::None;
    // The panel's objects of the setting are named after this ("font":
    // "fontMinus", "fontValue", "fontPlus"; "clubCheck").
    const char *panelName = nullptr;
    unsigned where = Nowhere;
    Observer observer = Observer::Scene;

    constexpr Entry label(const char *n, Ending e = Ending::None) const
    {
        Entry copy = *this;
        copy.name = n;
        copy.ending = e;
        return copy;
    }
    constexpr Entry withUnit(const char *u) const
    {
        Entry copy = *this;
        copy.unit = u;
        return copy;
    }
    constexpr Entry on(unsigned w, const char *objectName = nullptr) const
    {
        Entry copy = *this;
        copy.where = w;
        copy.panelName = objectName;
        return copy;
    }
    constexpr Entry observedBy(Observer o) const
    {
        Entry copy = *this;
        copy.observer = o;
        return copy;
    }
    constexpr Entry plusLowersIt() const
    {
        Entry copy = *this;
        copy.plusLowers = true;
        return copy;
    }
    constexpr Entry shownAs(int (*f)(int)) const
    {
        Entry copy = *this;
        copy.figure = f;
        return copy;
    }
    template <int N> constexpr Entry readAs(const char *const (&names)[N]) const
    {
        Entry copy = *this;
        copy.valueNames = names;
        copy.valueNameCount = N;
        return copy;
    }
    constexpr Entry unreadableGives(bool value) const
    {
        Entry copy = *this;
        copy.unreadableSwitch = value;
        return copy;
    }
    constexpr Entry of(Names n) const
    {
        Entry copy = *this;
        copy.names = n;
        return copy;
    }
    constexpr bool shows(unsigned w) const { return (where & w) != 0; }
};

constexpr Entry number(const char *key, int defaultValue, int minimum, int maximum, int step)
{
    Entry entry;
    entry.key = key;
    entry.type = Type::Number;
    entry.defaultNumber = defaultValue;
    entry.minimum = minimum;
    entry.maximum = maximum;
    entry.step = step;
    return entry;
}

constexpr Entry toggle(const char *key, bool defaultValue)
{
    Entry entry;
    entry.key = key;
    entry.type = Type::Switch;
    entry.defaultSwitch = defaultValue;
    entry.unreadableSwitch = defaultValue;
    return entry;
}

constexpr Entry text(const char *key, int maxLength)
{
    Entry entry;
    entry.key = key;
    entry.type = Type::Text;
    entry.maxLength = maxLength;
    return entry;
}

// A line of the big screen: it holds no more than any text the screen shows.
constexpr Entry message(const char *key, const char *defaultText)
{
    Entry entry;
    entry.key = key;
    entry.type = Type::Message;
    entry.defaultText = defaultText;
    entry.maxLength = JsonReader::kMaxShownLength;
    return entry;
}

constexpr Entry list(const char *key, int maxCount)
{
    Entry entry;
    entry.key = key;
    entry.type = Type::List;
    entry.maxLength = maxCount;
    return entry;
}

// What the operator sees of the speed: rows per 100 seconds rather than the
// duration of a step.
constexpr int rowsPer100Seconds(int stepMs)
{
    return stepMs > 0 ? int((100000 + stepMs / 2) / stepMs) : 0;
}

// What the operator reads of each number of columns side by side.
inline constexpr const char *kColumnsNames[] = {"auto", "1", "2", "3"};

// The table. The order is the panel's order of rows on its Display page.
inline constexpr Entry kSettings[] = {
    // Duration in milliseconds of the scroll step that moves the list by
    // one row: smaller is faster, so the operator's "+" shortens it.
    number("speed", 700, 100, 2000, 10)
        .plusLowersIt()
        .shownAs(rowsPer100Seconds)
        .label("Vitesse de défilement", Ending::Colon)
        .on(Display | Page, "speed"),
    // Row height in pixels. With none stored, the rows follow the screen.
    number("rowHeight", 30, 15, 150, 1)
        .label("Hauteur des lignes", Ending::Colon)
        .on(Display | Page, "height")
        .observedBy(Observer::ListModel),
    // Text size as a percentage of the row height.
    number("fontRatio", 90, 30, 100, 5)
        .withUnit("%")
        .label("Taille de police", Ending::Colon)
        .on(Display | Page, "font"),
    // The share of each edge of the screen, in percent, that the picture
    // leaves empty: TVs that overscan cut that much of their input away.
    number("screenMargin", 0, 0, 5, 1)
        .withUnit("%")
        .label("Marge d'écran", Ending::Colon)
        .on(Display | Page, "margin"),
    // How long, in seconds of being on screen, a row a new document changed
    // stands out; 0: never.
    number("highlightSeconds", 5, 0, 30, 1)
        .withUnit(" s")
        .label("Durée du surlignage", Ending::Colon)
        .on(Display | Page, "highlight")
        .observedBy(Observer::ListModel),
    // How many columns side by side the list is laid out in; 0 ("auto"):
    // as many as the rows of the document on screen keep whole in, up to
    // three. A screen too narrow for the number chosen shows fewer.
    number("columns", 0, 0, 3, 1)
        .readAs(kColumnsNames)
        .label("Colonnes", Ending::Colon)
        .on(Display | Page, "columns"),
    toggle("progressChecked", true).label("Progression").on(Display | Page, "progressCheck"),
    toggle("trendChecked", true).label("Smileys").on(Display | Page, "trendCheck"),
    toggle("positionChecked", true).label("Position").on(Display | Page, "positionCheck"),
    toggle("clubChecked", false).label("Club").on(Display | Page, "clubCheck"),
    // A row of headings over the list's columns ("Rang", "Nom", "Total"…),
    // which costs the list one row: off unless the organiser wants it.
    toggle("columnHeadings", false)
        .label("En-têtes de colonnes")
        .on(Display | Page, "headingsCheck"),
    // Whether the window is full screen: a display that comes back after a
    // crash or a power cut comes back as the operator left it.
    toggle("fullScreen", false)
        .label("Plein écran")
        .on(Keys | Page)
        .observedBy(Observer::Application),
    // Whether the display keeps the screen from blanking while it runs: a
    // hall leaves it alone all day.
    toggle("keepScreenOn", true)
        .label("Garder l'écran allumé")
        .on(Page)
        .observedBy(Observer::Application),
    // The header's scrolling message.
    message("marquee",
            "Retrouvez les résultats en direct sur internet à l'adresse: resultats.kolven.fr")
        .on(Marquee | Page, "textInput"),
    toggle("displayMarquee", true)
        .label("Faire défiler ce message", Ending::Colon)
        .on(Marquee | Page, "marqueeCheckbox"),
    toggle("displayAdvert", false)
        .label("Afficher ce bandeau d'annonce à chaque boucle", Ending::Colon)
        .on(Advert | Page, "advertCheckbox")
        .observedBy(Observer::ListModel),
    // Height of the advert banner in rows (the banner is centred on an odd
    // count).
    number("advertLineCount", 5, 5, 31, 2)
        .withUnit(" lignes")
        .label("Hauteur", Ending::Colon)
        .on(Advert | Page, "adHeight")
        .observedBy(Observer::ListModel),
    // The picture of the advert banner, as a file URL; empty: the built-in
    // banner. No path is longer.
    text("advertFile", 4096).on(Advert, "advertPreview").observedBy(Observer::ListModel),
    // The categories this screen shows; empty: all of them. More than any
    // competition holds.
    list("shownCategories", 256).on(Page).observedBy(Observer::ListModel),
    // The document types this screen shows, by their wire names; empty: all
    // of them.
    list("shownDocumentTypes", DocumentType::Count)
        .of(Names::DocumentTypes)
        .on(Page)
        .observedBy(Observer::ListModel),
    // The announced host of the results server the display is pinned to;
    // empty: any announced server is followed. No host name is longer. The
    // page changes it by pinning to the server connected now, or unpinning.
    text("pinnedServer", 255).on(PageReads).observedBy(Observer::Controller),
    // The remote page is on unless switched off; a stored value that is not
    // understood keeps it off rather than open it to the hall.
    toggle("remoteEnabled", true).unreadableGives(false).observedBy(Observer::RemoteControl),
    number("remotePort", 5480, 1, 65535, 1).observedBy(Observer::RemoteControl),
};

constexpr bool sameKey(const char *a, std::string_view b)
{
    return std::string_view(a) == b;
}

// Where `key` stands in the table; -1 when it is not there. (By index rather
// than by pointer: the sanitizers' null checks on pointers make the compiler
// refuse them in constant expressions.)
constexpr int indexOf(std::string_view key)
{
    for (int i = 0; i < int(std::size(kSettings)); ++i) {
        if (sameKey(kSettings[i].key, key))
            return i;
    }
    return -1;
}

// The entry of `key`; a key that is not in the table does not compile where
// it is looked up at compile time, and is null at run time (find()).
constexpr const Entry *find(std::string_view key)
{
    const int i = indexOf(key);
    return i < 0 ? nullptr : &kSettings[i];
}

constexpr const Entry &entry(std::string_view key)
{
    const int i = indexOf(key);
    return i >= 0 ? kSettings[i] : throw "no such setting";
}

} // namespace SettingsTable
