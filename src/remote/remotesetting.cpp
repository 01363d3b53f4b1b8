/*
 * Builds the list of settings the remote page works with, each carrying functions that read or
 * write it on the Controller. fromTable() turns an entry of the settings table into a
 * RemoteSetting, and makeTable() gathers the entries meant for the page and adds the pin. The list
 * is built on the first call of all(), and writable() searches it by name.
 */
#include "remotesetting.h"

#include "controller/controller.h"
#include "model/listmodel.h"

#include <QJsonArray>

namespace {

using Kind = RemoteSetting::Kind;
using SettingsTable::Entry;
using SettingsTable::Type;
using C = Controller;
using M = ListModel;
using V = QVariant;

Kind kindOf(const Entry &entry)
{
    switch (entry.type) {
    case Type::Number:
        return Kind::Number;
    case Type::Switch:
        return Kind::Switch;
    case Type::Text:
    case Type::Message:
        return Kind::Text;
    // The type does not say what a list holds; the entry's `names` does, so that choice is made
    // below the switch.
    case Type::List:
        break;
    }
    return entry.names == SettingsTable::Names::DocumentTypes ? Kind::DocumentTypeList
                                                              : Kind::TextList;
}

// A setting of the table as the page reads and changes it: through the store.
RemoteSetting fromTable(const Entry &entry)
{
    // The lambdas below capture this string by value, so each owns the key it uses.
    const QString key = QLatin1String(entry.key);
    RemoteSetting setting{QLatin1String(entry.key), kindOf(entry), {}};
    setting.read = [key](const C &c, const M &) {
        return QJsonValue::fromVariant(c.settings().value(key));
    };
    // An entry the page may just read gets no writer, so writable() passes over it.
    if (entry.shows(SettingsTable::Page))
        setting.write = [key](C &c, M &, const V &v) { c.settings().set(key, v); };
    if (entry.type == Type::Number) {
        setting.limits = DisplaySettings::intSetting(entry.key);
        // The rows are drawn no taller than the window's width allows.
        setting.highest = [key](const C &c) { return c.settings().ceiling(key); };
        if (entry.figure)
            setting.shown = [key](const C &c, const M &) {
                return QJsonValue(c.settings().figure(key));
            };
    } else {
        setting.maxSize = entry.maxLength;
    }
    return setting;
}

std::vector<RemoteSetting> makeTable()
{
    std::vector<RemoteSetting> table;
    for (const Entry &entry : SettingsTable::kSettings) {
        if (!entry.shows(SettingsTable::Page | SettingsTable::PageReads))
            continue;
        table.push_back(fromTable(entry));
    }
    // The page pins the display to the server connected now, or unpins it.
    RemoteSetting pinned{QLatin1String("pinned"), Kind::Switch, {}};
    pinned.write = [](C &c, M &, const V &v) {
        if (v.toBool())
            c.pinToConnectedServer();
        else
            c.unpin();
    };
    table.push_back(pinned);
    return table;
}

} // namespace

const std::vector<RemoteSetting> &RemoteSetting::all()
{
    // Built once and not changed afterwards, so the pointers writable() hands out stay valid.
    static const std::vector<RemoteSetting> table = makeTable();
    return table;
}

const RemoteSetting *RemoteSetting::writable(const QString &name)
{
    for (const RemoteSetting &setting : all()) {
        if (setting.write && name == setting.name)
            return &setting;
    }
    return nullptr;
}
