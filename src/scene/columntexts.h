#pragma once

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QStringList>

// The longest texts of one column through a whole list: the values of some
// roles in the rows of one type, by the number of their characters. The scene
// measures these few at its font size and draws the column at one size and
// one width for every row, in place of fitting each row on its own. Numbers
// below 0 mean "no value" and are left out, and so are empty texts.
//
// Looked at again once per batch of changes of the model (a new document, a
// row height that changes the row count), never while the list scrolls.
//
// In the scene it is ColumnTexts of the module Kolven.Scene.
class ColumnTexts : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QStringList roles READ roles WRITE setRoles NOTIFY rolesChanged)
    Q_PROPERTY(int rowType READ rowType WRITE setRowType NOTIFY rowTypeChanged)
    Q_PROPERTY(QStringList texts READ texts NOTIFY textsChanged)
    Q_PROPERTY(QStringList usedRoles READ usedRoles NOTIFY usedRolesChanged)

public:
    // Enough to hold the widest text of a proportional font among the
    // longest ones, few enough to be measured in no time.
    static constexpr int kKept = 16;

    explicit ColumnTexts(QObject *parent = nullptr);

    QAbstractItemModel *model() const { return m_model; }
    void setModel(QAbstractItemModel *model);
    QStringList roles() const { return m_roles; }
    void setRoles(const QStringList &roles);
    int rowType() const { return m_rowType; }
    void setRowType(int rowType);
    // The longest distinct texts, longest first.
    QStringList texts() const { return m_texts; }
    // The roles, of those asked for, that hold a value in some row.
    QStringList usedRoles() const { return m_usedRoles; }

    // Looks at the rows now rather than at the end of the batch.
    Q_INVOKABLE void update();

signals:
    void modelChanged();
    void rolesChanged();
    void rowTypeChanged();
    void textsChanged();
    void usedRolesChanged();

private:
    void schedule();

    QPointer<QAbstractItemModel> m_model;
    QStringList m_roles;
    int m_rowType = -1;
    QStringList m_texts;
    QStringList m_usedRoles;
    bool m_scheduled = false;
};
