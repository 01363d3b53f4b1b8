#pragma once

#include <QAbstractListModel>
#include <QPointer>

// The rows of a list that scrolls round endlessly: the rows of the model,
// then, while looping, its first rows once more (`repeated` of them, taken
// round the model again when it holds fewer), so that the view can draw the
// end of a lap followed by its start and go back by one lap to the same
// picture without a visible jump. The model holds each row once; only this
// view of it knows the loop.
//
// Every signal of the model reaches the view once for its rows, and once more
// for the repeated rows it concerns: a change near the top of a long list is
// also a change at the end of the lap.
//
// A list split into columns gives each column a model of its own share of
// the rows and a loop over it.
//
// In the scene it is LoopingRows of the module Kolven.Scene.
class LoopingRows : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel *sourceModel READ sourceModel WRITE setSourceModel NOTIFY
                   sourceModelChanged)
    Q_PROPERTY(bool looping READ looping WRITE setLooping NOTIFY loopingChanged)
    // The rows drawn again after the lap: those the view shows at once, and
    // one more for the row that is leaving.
    Q_PROPERTY(int repeated READ repeated WRITE setRepeated NOTIFY repeatedChanged)
    // The rows of one lap: the model's.
    Q_PROPERTY(int lapRows READ lapRows NOTIFY lapRowsChanged)

public:
    explicit LoopingRows(QObject *parent = nullptr);

    QAbstractItemModel *sourceModel() const { return m_model; }
    void setSourceModel(QAbstractItemModel *model);
    bool looping() const { return m_looping; }
    void setLooping(bool looping);
    int repeated() const { return m_repeated; }
    void setRepeated(int repeated);
    int lapRows() const { return m_lapRows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row of the model that `row` of the loop shows; -1 outside.
    Q_INVOKABLE int modelRow(int row) const;

signals:
    void sourceModelChanged();
    void loopingChanged();
    void repeatedChanged();
    void lapRowsChanged();

private:
    // The repeated rows the view should have now.
    int wantedTail() const;
    // Adds or takes away repeated rows at the end until there are `wantedTail`.
    void matchTail();
    void forwardChangedValues(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                              const QVector<int> &roles);
    void aboutToInsert(const QModelIndex &parent, int first, int last);
    void inserted(const QModelIndex &parent, int first, int last);
    void aboutToRemove(const QModelIndex &parent, int first, int last);
    void removed(const QModelIndex &parent, int first, int last);
    // The repeated rows from the one that shows the model's row `first` on
    // show other rows once rows came or went there.
    void replaceShiftedTail(int first);
    void beginReset();
    void endReset();

    QPointer<QAbstractItemModel> m_model;
    bool m_looping = true;
    int m_repeated = 1;
    // The rows of the lap and the repeated ones, as the view knows them.
    int m_lapRows = 0;
    int m_tail = 0;
};
