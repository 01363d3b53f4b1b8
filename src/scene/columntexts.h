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
// model's rows are walked once when rows come, go or move (a new document, a
// new row count), once for all the changes of one turn of the event loop;
// values changed in place, which a long list signals in many slices, are
// looked at in the changed rows alone, never in a walk. A changed value can
// only widen the column then: one that became shorter leaves it as wide as
// it was until the next walk, so that no text is ever cut. Never while the
// list scrolls.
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
    // The model's numbers of the rows' type and of the column's roles.
    struct RoleNumbers
    {
        int type = -1;
        QVector<int> roles;
    };

    void schedule();
    void takeChangedValues(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                           const QVector<int> &roles);
    // Whether the model answers for its longest texts.
    bool modelMeasures() const;
    RoleNumbers roleNumbers() const;
    void walkRows(QStringList &texts, QStringList &used) const;
    // Adds the texts of `row` to `texts`, and the roles it holds a value of
    // to `used`.
    void readRow(int row, const RoleNumbers &numbers, QStringList &texts,
                 QVector<bool> &used) const;
    void show(const QStringList &texts, const QStringList &used);

    QPointer<QAbstractItemModel> m_model;
    QStringList m_roles;
    int m_rowType = -1;
    QStringList m_texts;
    QStringList m_usedRoles;
    bool m_scheduled = false;
};
