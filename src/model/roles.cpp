/*
 * Builds the hash from role number to name out of kNames on first use.
 */
#include "roles.h"

#include <iterator>

namespace Roles {

const QHash<int, QByteArray> &names()
{
    static const QHash<int, QByteArray> table = [] {
        QHash<int, QByteArray> names;
        for (const NamedRole &entry : kNames)
            names.insert(entry.role, entry.name);
        // A role listed twice would overwrite its first entry and leave fewer names.
        Q_ASSERT(names.size() == int(std::size(kNames)));
        return names;
    }();
    return table;
}

} // namespace Roles
