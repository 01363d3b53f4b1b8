/*
 * Searches the header for known marks, first for a browser and then for a system, and joins the
 * names found. The output holds only the tables' own names or the fixed text for an unknown
 * browser.
 */
#include "browsername.h"

#include <QStringList>

namespace BrowserName {

namespace {

struct Mark
{
    const char *token;
    const char *name;
};

// Order matters: browsers built on another one name it too (Edge and Opera
// say Chrome, Chrome says Safari), and Android says Linux.
const Mark kBrowsers[] = {
    {"Edg/", "Edge"},        {"EdgA/", "Edge"},
    {"OPR/", "Opera"},       {"SamsungBrowser/", "Samsung Internet"},
    {"Firefox/", "Firefox"}, {"FxiOS/", "Firefox"},
    {"CriOS/", "Chrome"},    {"Chromium/", "Chromium"},
    {"Chrome/", "Chrome"},   {"Safari/", "Safari"},
};
// iPhone and iPad stand before Mac OS X because their browsers also write "like Mac OS X".
const Mark kSystems[] = {
    {"iPhone", "iPhone"}, {"iPad", "iPad"},     {"Android", "Android"}, {"Windows", "Windows"},
    {"Mac OS X", "Mac"},  {"CrOS", "ChromeOS"}, {"Linux", "Linux"},
};

// The first mark in table order wins, wherever it stands in the text: one holding Chrome/, Safari/
// and Edg/ gives Edge.
QString find(const QByteArray &text, const Mark *begin, const Mark *end)
{
    for (const Mark *mark = begin; mark != end; ++mark) {
        if (text.contains(mark->token))
            return QString::fromLatin1(mark->name);
    }
    return {};
}

} // namespace

QString describe(const QByteArray &userAgent)
{
    const QString browser = find(userAgent, std::begin(kBrowsers), std::end(kBrowsers));
    const QString system = find(userAgent, std::begin(kSystems), std::end(kSystems));
    QStringList parts;
    // An unknown browser is said to be so; an unknown system is just left out.
    parts << (browser.isEmpty() ? QStringLiteral("Navigateur inconnu") : browser);
    if (!system.isEmpty())
        parts << system;
    return parts.join(QStringLiteral(", "));
}

} // namespace BrowserName
