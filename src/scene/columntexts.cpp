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
        connect(m_model, SIGNAL(longestTextsChanged()), this, SLOT(update()));
    } else if (m_model) {
        // Every change of the rows, in place or whole.
        connect(m_model, &QAbstractItemModel::modelReset, this, &ColumnTexts::schedule);
        connect(m_model, &QAbstractItemModel::rowsInserted, this, &ColumnTexts::schedule);
        connect(m_model, &QAbstractItemModel::rowsRemoved, this, &ColumnTexts::schedule);
        connect(m_model, &QAbstractItemModel::rowsMoved, this, &ColumnTexts::schedule);
        connect(m_model, &QAbstractItemModel::dataChanged, this, &ColumnTexts::schedule);
        connect(m_model, &QAbstractItemModel::layoutChanged, this, &ColumnTexts::schedule);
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
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &ColumnTexts::update, Qt::QueuedConnection);
}

bool ColumnTexts::modelMeasures() const
{
    return m_model->metaObject()->indexOfSignal("longestTextsChanged()") >= 0;
}

void ColumnTexts::update()
{
    m_scheduled = false;
    QStringList texts;
    QStringList used;
    if (m_model && modelMeasures()) {
        QMetaObject::invokeMethod(m_model, "longestTexts", Q_RETURN_ARG(QStringList, texts),
                                  Q_ARG(int, m_rowType), Q_ARG(QStringList, m_roles));
        QMetaObject::invokeMethod(m_model, "rolesInUse", Q_RETURN_ARG(QStringList, used),
                                  Q_ARG(int, m_rowType), Q_ARG(QStringList, m_roles));
    } else if (m_model) {
        walkRows(texts, used);
    }
    if (texts != m_texts) {
        m_texts = texts;
        emit textsChanged();
    }
    if (used != m_usedRoles) {
        m_usedRoles = used;
        emit usedRolesChanged();
    }
}

void ColumnTexts::walkRows(QStringList &texts, QStringList &used) const
{
    const QHash<int, QByteArray> names = m_model->roleNames();
    const int typeRole = names.key(QByteArrayLiteral("rowType"), -1);
    QVector<int> roles;
    for (const QString &role : qAsConst(m_roles))
        roles.append(names.key(role.toUtf8(), -1));
    QVector<bool> roleUsed(roles.size(), false);
    const int rows = m_model->rowCount();
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = m_model->index(row, 0);
        if (m_rowType >= 0 && m_model->data(index, typeRole).toInt() != m_rowType)
            continue;
        for (int r = 0; r < roles.size(); ++r) {
            if (roles.at(r) < 0)
                continue;
            const QString text = LongestTexts::shownText(m_model->data(index, roles.at(r)));
            if (text.isEmpty())
                continue;
            roleUsed[r] = true;
            LongestTexts::keep(texts, text);
        }
    }
    for (int r = 0; r < roles.size(); ++r) {
        if (roleUsed.at(r))
            used.append(m_roles.at(r));
    }
}
