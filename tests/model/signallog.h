#pragma once

#include "model/roles.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <algorithm>

// The row-level signals of a model, one line each ("changed 3-5 name,total"),
// for tests to compare with the lines they expect.
class SignalLog : public QObject
{
public:
    explicit SignalLog(const QAbstractItemModel *model)
    {
        const QHash<int, QByteArray> names = model->roleNames();
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) { add("inserted", first, last); });
        connect(model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex &, int first, int last) { add("removed", first, last); });
        connect(model, &QAbstractItemModel::rowsMoved, this, [this] { lines << "moved"; });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { lines << "reset"; });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this, names](const QModelIndex &from, const QModelIndex &to,
                              const QVector<int> &roles) {
                    // The roles of the rows' values, which a document changes;
                    // the model's own roles (after them) have tests of their own.
                    QStringList roleNames;
                    for (int role : roles) {
                        if (role >= Roles::First && role <= Roles::Last)
                            roleNames << QString::fromLatin1(names.value(role));
                    }
                    if (!roles.isEmpty() && roleNames.isEmpty())
                        return;
                    std::sort(roleNames.begin(), roleNames.end());
                    add("changed", from.row(), to.row(), " " + roleNames.join(','));
                });
    }

    QStringList lines;

private:
    void add(const char *what, int first, int last, const QString &roles = QString())
    {
        lines << QStringLiteral("%1 %2-%3%4").arg(what).arg(first).arg(last).arg(roles);
    }
};
