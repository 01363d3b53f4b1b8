/*
 * Keeps the longest texts of a column and the roles in use, found in one of two ways. A model that
 * measures itself is asked by method name whenever it signals; any other has its rows walked in
 * one queued update, while values changed in place are merged into the kept results at once. Both
 * ways end in show(), which alone stores results and signals only what differs.
 */
#include "columntexts.h"

#include "model/longesttexts.h"

#include <algorithm>

ColumnTexts::ColumnTexts(QObject *parent)
    : QObject(parent)
{}

void ColumnTexts::setModel(QAbstractItemModel *model)
{
    if (model == m_model)
        return;
    if (m_model)
        m_model->disconnect(this);
    m_model = model;
    if (m_model && modelMeasures()) {
        // The base class does not declare this signal, so it is connected by name at run time.
        connect(m_model, SIGNAL(longestTextsChanged()), this, SLOT(update()));
    } else if (m_model) {
        // Rows that come, go or move are walked; values changed in place
        // are read where they changed.
        connect(m_model, &QAbstractItemModel::modelReset, this, &ColumnTexts::schedule);
        connect(m_model, &QAbstractItemModel::rowsInserted, this, &ColumnTexts::schedule);
        connect(m_model, &QAbstractItemModel::rowsRemoved, this, &ColumnTexts::schedule);
        connect(m_model, &QAbstractItemModel::rowsMoved, this, &ColumnTexts::schedule);
        connect(m_model, &QAbstractItemModel::layoutChanged, this, &ColumnTexts::schedule);
        connect(m_model, &QAbstractItemModel::dataChanged, this, &ColumnTexts::takeChangedValues);
    }
    emit modelChanged();
    update();
}

void ColumnTexts::setRoles(const QStringList &roles)
{
    if (roles == m_roles)
        return;
    m_roles = roles;
    emit rolesChanged();
    update();
}

void ColumnTexts::setRowType(int rowType)
{
    if (rowType == m_rowType)
        return;
    m_rowType = rowType;
    emit rowTypeChanged();
    update();
}

void ColumnTexts::schedule()
{
    // A document updated in place sends a signal for each changed row: the
    // rows are looked at once, after the last.
    if (m_scheduled)
        return;
    // The flag stays set until update() runs: three hundred rows inserted one by one in a turn
    // queue a single walk.
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &ColumnTexts::update, Qt::QueuedConnection);
}

void ColumnTexts::takeChangedValues(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                    const QVector<int> &roles)
{
    // A walk to come reads them anyway.
    if (m_scheduled)
        return;
    const RoleNumbers numbers = roleNumbers();
    // An empty role list means that any role may have changed. The type role counts too: a row
    // that turns into the wanted type brings its texts even if none of its values changed.
    const bool concerned =
        roles.isEmpty() || roles.contains(numbers.type) ||
        std::any_of(numbers.roles.cbegin(), numbers.roles.cend(),
                    [&roles](int role) { return role >= 0 && roles.contains(role); });
    if (!concerned)
        return;
    // Starting from the kept texts and roles is what lets a change only widen the column: with
    // rows 3 to 5 changed, three rows are read and what the others gave stays.
    QStringList texts = m_texts;
    QVector<bool> used(m_roles.size(), false);
    for (int r = 0; r < m_roles.size(); ++r)
        used[r] = m_usedRoles.contains(m_roles.at(r));
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
        readRow(row, numbers, texts, used);
    // Names are gathered in the order of m_roles, as in walkRows(), so that show() does not take
    // another order for a change.
    QStringList usedNames;
    for (int r = 0; r < m_roles.size(); ++r) {
        if (used.at(r))
            usedNames.append(m_roles.at(r));
    }
    show(texts, usedNames);
}

bool ColumnTexts::modelMeasures() const
{
    return m_model->metaObject()->indexOfSignal("longestTextsChanged()") >= 0;
}

void ColumnTexts::update()
{
    // Cleared before the rows are read, so that a later change queues a walk of its own. Without a
    // model both lists stay empty, and show() drops the former results.
    m_scheduled = false;
    QStringList texts;
    QStringList used;
    if (m_model && modelMeasures()) {
        // The names and types must match the model's methods exactly; a call that finds no match
        // leaves its list empty.
        QMetaObject::invokeMethod(m_model, "longestTexts", Q_RETURN_ARG(QStringList, texts),
                                  Q_ARG(int, m_rowType), Q_ARG(QStringList, m_roles));
        QMetaObject::invokeMethod(m_model, "rolesInUse", Q_RETURN_ARG(QStringList, used),
                                  Q_ARG(int, m_rowType), Q_ARG(QStringList, m_roles));
    } else if (m_model) {
        walkRows(texts, used);
    }
    show(texts, used);
}

void ColumnTexts::show(const QStringList &texts, const QStringList &used)
{
    // A handler of textsChanged() still reads the former used roles, which are stored after it.
    if (texts != m_texts) {
        m_texts = texts;
        emit textsChanged();
    }
    if (used != m_usedRoles) {
        m_usedRoles = used;
        emit usedRolesChanged();
    }
}

ColumnTexts::RoleNumbers ColumnTexts::roleNumbers() const
{
    const QHash<int, QByteArray> names = m_model->roleNames();
    RoleNumbers numbers;
    numbers.type = names.key(QByteArrayLiteral("rowType"), -1);
    // A role the model does not name gets -1 and keeps its place, so that position r is the same
    // role in m_roles, in these numbers and in the flags of use.
    for (const QString &role : qAsConst(m_roles))
        numbers.roles.append(names.key(role.toUtf8(), -1));
    return numbers;
}

void ColumnTexts::walkRows(QStringList &texts, QStringList &used) const
{
    const RoleNumbers numbers = roleNumbers();
    QVector<bool> roleUsed(numbers.roles.size(), false);
    const int rows = m_model->rowCount();
    for (int row = 0; row < rows; ++row)
        readRow(row, numbers, texts, roleUsed);
    for (int r = 0; r < roleUsed.size(); ++r) {
        if (roleUsed.at(r))
            used.append(m_roles.at(r));
    }
}

void ColumnTexts::readRow(int row, const RoleNumbers &numbers, QStringList &texts,
                          QVector<bool> &used) const
{
    const QModelIndex index = m_model->index(row, 0);
    // A negative m_rowType takes the rows of every type.
    if (m_rowType >= 0 && m_model->data(index, numbers.type).toInt() != m_rowType)
        return;
    for (int r = 0; r < numbers.roles.size(); ++r) {
        if (numbers.roles.at(r) < 0)
            continue;
        const QString text = LongestTexts::shownText(m_model->data(index, numbers.roles.at(r)));
        // A role whose text is empty in every row is thus never marked as used.
        if (text.isEmpty())
            continue;
        used[r] = true;
        LongestTexts::keep(texts, text);
    }
}
