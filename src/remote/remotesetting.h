#pragma once

#include "model/displaysettings.h"

#include <QJsonValue>
#include <QLatin1String>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class Controller;
class ListModel;

// One setting the remote page reads or changes: its name in requests and in
// the state, the kind of value a request carries, and how the display reads
// and changes it. The table of all of them is the one list of names that
// checking a request, applying it and reporting the state go through: the
// settings the settings table puts on the page, and the pin.
struct RemoteSetting
{
    enum class Kind {
        Number,           // a whole number within `limits`, on its steps
        Switch,           // true or false
        Text,             // text of at most `maxSize` characters
        TextList,         // distinct non-empty texts, at most `maxSize` of them
        DocumentTypeList, // the same, each a known document type
    };

    using Reader = std::function<QJsonValue(const Controller &, const ListModel &)>;
    using Writer = std::function<void(Controller &, ListModel &, const QVariant &)>;
    using Bound = std::function<int(const Controller &)>;

    QLatin1String name;
    Kind kind;
    std::optional<IntSetting> limits; // Number only
    int maxSize = 0;                  // Text, TextList, DocumentTypeList
    Reader read = nullptr;            // absent: not part of the state
    Writer write = nullptr;           // absent: requests may not change it
    // Number only. The figure the operator sees for the value; absent: the
    // value itself.
    Reader shown = nullptr;
    // Number only. The highest value the display can show now, when it may
    // be below the stored setting's highest; absent: the setting's highest.
    Bound highest = nullptr;

    static const std::vector<RemoteSetting> &all();
    // The setting a request may change under `name`, or nullptr.
    static const RemoteSetting *writable(const QString &name);
};
