#include "columntexts.h"

#include <QCoreApplication>
#include <QQmlEngine>

#include <algorithm>

namespace {

void registerColumnTexts()
{
    qmlRegisterType<ColumnTexts>("Kolven.Scene", 1, 0, "ColumnTexts");
}

// A value as the row shows it, or empty when it has none.
QString shownText(const QVariant &value)
{
    switch (static_cast<QMetaType::Type>(value.userType())) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return value.toDouble() < 0 ? QString() : value.toString();
    default:
        return value.toString();
    }
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerColumnTexts)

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
    if (m_model) {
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

void ColumnTexts::update()
{
    m_scheduled = false;
    QStringList texts;
    QStringList used;
    if (m_model) {
        const QHash<int, QByteArray> names = m_model->roleNames();
        const int typeRole = names.key(QByteArrayLiteral("rowType"), -1);
        QVector<int> roles;
        for (const QString &role : qAsConst(m_roles))
            roles.append(names.key(role.toUtf8(), -1));
        QVector<bool> roleUsed(roles.size(), false);
        // The kept texts, shortest last; a text is kept when it is longer
        // than the shortest one kept.
        const int rows = m_model->rowCount();
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = m_model->index(row, 0);
            if (m_rowType >= 0 && m_model->data(index, typeRole).toInt() != m_rowType)
                continue;
            for (int r = 0; r < roles.size(); ++r) {
                if (roles.at(r) < 0)
                    continue;
                const QString text = shownText(m_model->data(index, roles.at(r)));
                if (text.isEmpty())
                    continue;
                roleUsed[r] = true;
                if (texts.size() == kKept && text.size() <= texts.constLast().size())
                    continue;
                if (texts.contains(text))
                    continue;
                const auto at = std::upper_bound(
                    texts.begin(), texts.end(), text,
                    [](const QString &a, const QString &b) { return a.size() > b.size(); });
                texts.insert(at, text);
                if (texts.size() > kKept)
                    texts.removeLast();
            }
        }
        for (int r = 0; r < roles.size(); ++r) {
            if (roleUsed.at(r))
                used.append(m_roles.at(r));
        }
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
