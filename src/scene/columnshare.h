#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QVector>

// One column's share of a list laid out in columns side by side: the rows of
// the model in contiguous shares, the first column the first rows.
//
// A list that stands still is shared as it is. A looping list shares the rows
// before its tail (the results, before the advert block) and every column
// ends its lap with the tail, after blank rows that give each column a lap of
// the same length: columns that scroll side by side at one pace stay level,
// and their tails pass at the same time.
//
// Every change of the model reaches the column as the rows that came, went or
// changed in its share; rows that move from one share to the next as the list
// grows or shrinks leave one column and enter the other.
//
// A heading (a category's or a title) that would end a column, its rows at the
// top of the next, starts the next column instead, when that column still
// has room for it on screen (`capacity`, while the list stands still).
//
// The column keeps the subtitle of its own rows, by the rule of
// SubtitleFollower.
//
// In the scene it is ColumnShare of the module Kolven.Scene.
class ColumnShare : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel *sourceModel READ sourceModel WRITE setSourceModel NOTIFY
                   sourceModelChanged)
    // Which column, from 0, of how many.
    Q_PROPERTY(int column READ column WRITE setColumn NOTIFY columnChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
    Q_PROPERTY(bool looping READ looping WRITE setLooping NOTIFY loopingChanged)
    // The rows at the end of the model that each column of a looping list
    // repeats.
    Q_PROPERTY(int tailRows READ tailRows WRITE setTailRows NOTIFY tailRowsChanged)
    // The rows each column after the first shows while the list stands
    // still; 0 for no bound.
    Q_PROPERTY(int capacity READ capacity WRITE setCapacity NOTIFY capacityChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)
    // The rows the column's view shows at once, the one leaving at the top
    // included.
    Q_PROPERTY(int rowsOnScreen READ rowsOnScreen WRITE setRowsOnScreen NOTIFY rowsOnScreenChanged)
    // The rows of the model on screen: `rowsOnScreen` of the column's rows
    // from the top row the view last reported (followTopRow), round the
    // column's lap while it loops. Rows that come or go above them reach
    // them when the view reports its top again, once a row: one document
    // brings hundreds of such changes, each signalled.
    Q_PROPERTY(QVector<int> shownRows READ shownRows NOTIFY shownRowsChanged)

public:
    explicit ColumnShare(QObject *parent = nullptr);

    QAbstractItemModel *sourceModel() const { return m_model; }
    void setSourceModel(QAbstractItemModel *model);
    int column() const { return m_column; }
    void setColumn(int column);
    int columns() const { return m_columns; }
    void setColumns(int columns);
    bool looping() const { return m_looping; }
    void setLooping(bool looping);
    int tailRows() const { return m_tailRows; }
    void setTailRows(int rows);
    int capacity() const { return m_capacity; }
    void setCapacity(int rows);
    QString subtitle() const { return m_subtitle; }
    int rowsOnScreen() const { return m_rowsOnScreen; }
    void setRowsOnScreen(int rows);
    QVector<int> shownRows() const { return m_shownRows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row of the model that `row` of the column shows; -1 for a blank
    // row of its own, or outside.
    Q_INVOKABLE int sourceRow(int row) const;
    // The column's list has `row` at its top: the subtitle follows the row
    // just below it, the column's first row after its last, as
    // SubtitleFollower does; where the column starts its lap, or jumps, the
    // subtitle is the category the row is in.
    Q_INVOKABLE void followTopRow(int row);

signals:
    void sourceModelChanged();
    void columnChanged();
    void columnsChanged();
    void loopingChanged();
    void tailRowsChanged();
    void capacityChanged();
    void subtitleChanged();
    void rowsOnScreenChanged();
    void shownRowsChanged();

private:
    // A blank row of the column's own, which levels its lap with the others.
    static constexpr int kBlank = -1;
    // A row of the model that is no more.
    static constexpr int kGone = -2;

    // Where the column's rows are in the model now: its share of the rows
    // before the tail, its blank rows, the tail.
    struct Layout
    {
        int first = 0;
        int last = 0;
        int blanks = 0;
        int tailFirst = 0;
        int tailLast = 0;
        bool operator==(const Layout &other) const
        {
            return first == other.first && last == other.last && blanks == other.blanks &&
                   tailFirst == other.tailFirst && tailLast == other.tailLast;
        }
    };
    Layout layout() const;
    // Where each column starts among the first `shared` rows, and where the
    // last one ends: `m_columns + 1` rows.
    QVector<int> columnStarts(int shared) const;
    bool isHeading(int row) const;
    // The rows of the model the column shows by `layout`, in order.
    static QVector<int> wantedRows(const Layout &layout);
    // Takes the rows shown to the wanted ones, signalling each run of rows
    // that goes or comes.
    void matchWanted();
    void reset();
    void updateShownRows();
    void forwardChangedValues(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                              const QVector<int> &roles);
    void inserted(const QModelIndex &parent, int first, int last);
    void removed(const QModelIndex &parent, int first, int last);

    QPointer<QAbstractItemModel> m_model;
    int m_column = 0;
    int m_columns = 1;
    bool m_looping = false;
    int m_tailRows = 0;
    int m_capacity = 0;
    // Where the column's rows were in the model after the last change.
    Layout m_layout;
    // The row of the model each row of the column shows, as the view knows
    // them.
    QVector<int> m_rows;
    QString m_subtitle;
    // The row below the top the subtitle last followed; while the list
    // passes its rows one by one, only headings and blank rows change it.
    int m_followed = -2;
    // The row the view last reported at its top.
    int m_topRow = 0;
    int m_rowsOnScreen = 0;
    QVector<int> m_shownRows;
};
