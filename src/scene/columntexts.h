#pragma once

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QStringList>

// The longest texts of one column through a whole list: the values of some
// roles in the rows of one type, by the number of their characters, as
// LongestTexts keeps them. The scene measures these few at its font size and
// draws the column at one size and one width for every row, in place of
// fitting each row on its own.
//
// A model that finds its longest texts itself, once for each document, in the
// thread that converts it, answers for its rows: it has the signal
// longestTextsChanged() and the methods longestTexts(int, QStringList) and
// rolesInUse(int, QStringList), and its rows are never walked here. Any other
// model's rows are looked at again once per batch of changes of the model,
// never while the list scrolls.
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

public slots:
    // Looks at the rows now rather than at the end of the batch.
    void update();

signals:
    void modelChanged();
    void rolesChanged();
    void rowTypeChanged();
    void textsChanged();
    void usedRolesChanged();

private:
    void schedule();
    // Whether the model answers for its longest texts.
    bool modelMeasures() const;
    void walkRows(QStringList &texts, QStringList &used) const;

    QPointer<QAbstractItemModel> m_model;
    QStringList m_roles;
    int m_rowType = -1;
    QStringList m_texts;
    QStringList m_usedRoles;
    bool m_scheduled = false;
};
