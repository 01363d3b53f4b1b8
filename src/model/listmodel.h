#pragma once

#include "advertblock.h"
#include "changeslicer.h"
#include "clock/clock.h"
#include "converteddocument.h"
#include "displayrow.h"
#include "documenttype.h"
#include "longesttexts.h"
#include "rowdiff.h"
#include "rowmarks.h"
#include "settingsstore.h"
#include "shownrows.h"
#include "storedcontentchoice.h"
#include "subtitlefollower.h"

#include <QAbstractListModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <memory>
#include <optional>

class ConversionQueue;

// The rows the scene's scrolling list draws: the rows of the last results
// document followed by the advert block, each once: the scene loops them
// round itself while they scroll.
//
// A new document reaches the scene as the rows that really changed (changes,
// insertions and removals), all signalled
// before the scene draws again: the picture changes at once, and the rows
// that did not change keep their delegates. Which rows changed is RowDiff's
// answer; the model only signals it.
//
// What a document shows comes from DocumentConverter, whether the list
// scrolls from ScrollDecision, the rows after the results from AdvertBlock,
// the height of the rows from the settings (SettingsStore), which the model
// follows for the rows and the advert block; the subtitle from SubtitleFollower,
// the stored choice of content from StoredContentChoice; the changed values
// of the rows are signalled in slices by ChangeSlicer, those the scene shows
// first (ShownRows, from every column). The rows
// a new document of the list on screen changed stand out a while (the role
// `standsOut`), as RowMarks keeps them.
class ListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int rowHeight READ rowHeight NOTIFY rowHeightChanged)
    // The highest row height the scene's width allows (the keys stop there).
    Q_PROPERTY(int rowHeightCeiling READ rowHeightCeiling NOTIFY rowHeightCeilingChanged)
    Q_PROPERTY(bool scroll READ scroll NOTIFY scrollChanged)
    // The rows, counted once a document or the advert block is in place:
    // what the list has to show, not the rows it holds midway through a
    // change.
    Q_PROPERTY(int rowTotal READ rowTotal NOTIFY rowTotalChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)
    Q_PROPERTY(int advertLineCount READ advertLineCount NOTIFY advertLineCountChanged)
    // The rows after the results: the advert block.
    Q_PROPERTY(int advertRowCount READ advertRowCount NOTIFY advertRowCountChanged)
    Q_PROPERTY(bool displayAdvert READ displayAdvert NOTIFY displayAdvertChanged)
    Q_PROPERTY(QString advertFile READ advertFile NOTIFY advertFileChanged)
    // What this screen shows: empty lists mean every category and every type.
    Q_PROPERTY(QStringList shownCategories READ shownCategories NOTIFY shownCategoriesChanged)
    Q_PROPERTY(
        QStringList shownDocumentTypes READ shownDocumentTypes NOTIFY shownDocumentTypesChanged)
    // The categories of the document on screen, whether shown or not.
    Q_PROPERTY(
        QStringList documentCategories READ documentCategories NOTIFY documentCategoriesChanged)
    // Seconds on screen a changed row stands out; 0: never.
    Q_PROPERTY(int highlightSeconds READ highlightSeconds NOTIFY highlightSecondsChanged)

public:
    // The clock times the slices in which rows out of sight are signalled.
    explicit ListModel(QObject *parent = nullptr, const Clock &clock = Clock::machine(),
                       std::shared_ptr<SettingsStore> store = SettingsStore::shared());

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int rowHeight() const;
    int rowHeightCeiling() const;
    bool scroll() const { return m_scroll; }
    int rowTotal() const { return m_rowTotal; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle.text(); }
    int advertLineCount() const { return m_advert.lineCount(); }
    bool displayAdvert() const { return m_advert.display(); }
    int advertRowCount() const { return m_advert.rows().size(); }
    QString advertFile() const { return m_advert.file(); }
    // The wire name of the type of the document on screen; empty before the first.
    QString documentType() const
    {
        return m_documentType ? DocumentType::wireName(*m_documentType) : QString();
    }
    QStringList shownCategories() const { return m_contentChoice.filter().categories(); }
    QStringList shownDocumentTypes() const { return m_contentChoice.filter().types(); }
    QStringList documentCategories() const { return m_documentCategories; }
    int highlightSeconds() const { return m_marks.durationMs() / 1000; }

    // From now on documents are converted by `queue` (in its worker's
    // thread), which must end before the model does.
    void convertIn(ConversionQueue &queue);
    // Whether a document or a choice is still being converted.
    bool converting() const { return m_shownJob != m_lastJob; }

    // The longest texts of the document's rows of `rowType` (every type when
    // below 0) in the roles named, longest first, found when the document
    // was converted: the scene never walks the rows for them.
    Q_INVOKABLE QStringList longestTexts(int rowType, const QStringList &roles) const;
    // Those of the roles named that hold a value in some row of `rowType`.
    Q_INVOKABLE QStringList rolesInUse(int rowType, const QStringList &roles) const;

signals:
    void rowHeightChanged(int rowHeight);
    void rowHeightCeilingChanged(int ceiling);
    // A step up refused because the rows would not fit the scene's width.
    void rowHeightAtCeiling();
    void scrollChanged(bool scroll);
    void rowTotalChanged(int rows);
    void titleChanged(QString title);
    void subtitleChanged(QString subtitle);
    void advertLineCountChanged(int advertLineCount);
    void displayAdvertChanged(bool display);
    void advertRowCountChanged(int rows);
    void advertFileChanged(QString advertFile);
    void shownCategoriesChanged(QStringList categories);
    void shownDocumentTypesChanged(QStringList types);
    void documentCategoriesChanged(QStringList categories);
    void highlightSecondsChanged(int seconds);
    // Once for each document shown.
    void longestTextsChanged();

public slots:
    void processJsonDocument(QJsonDocument jsonDoc);
    void setScrollAreaHeight(int scrollAreaHeight);
    void setCurrentRowIndex(int index);
    // The rows a column of the scene shows, where it shows the list in
    // columns side by side, each its own share; none for a column not in use.
    // Without them, the first column shows the scroll area's rows from the
    // current row on.
    void setColumnRows(int column, const QVector<int> &rows);
    void setAdvertFile(QString advertFile);
    void setDisplayAdvert(bool display);
    // Each applies to the document on screen at once.
    void setShownCategories(QStringList categories);
    void setShownDocumentTypes(QStringList types);
    // Out-of-range values are brought to the nearest bound.
    void setRowHeight(int rowHeight);
    // With no row height stored, the rows follow the screen: a 36th of its
    // height. Once the operator chose one, or one is stored, it stays.
    void setScreenHeight(int screenHeight);
    // The rows are drawn no higher than `ceiling`; what the operator chose is
    // kept and comes back on a wider scene.
    void setRowHeightCeiling(int ceiling);
    void setAdvertLineCount(int count);
    // Out-of-range values are brought to the nearest bound.
    void setHighlightSeconds(int seconds);

private:
    // A row as the scene knows it while a new document is signalled.
    struct ShownRow
    {
        const DisplayRow *row;
        bool standsOut;
    };

    const DisplayRow *rowAt(int row) const;
    bool standsOut(int row) const;
    // `newDocument`: received now, not the sample.
    void acceptDocument(const QJsonDocument &jsonDoc, bool newDocument);
    void convert();
    void showConverted(const ConvertedDocument &converted);
    // Whether what `converted` changed stands out: a new document of the
    // list on screen, which came from the results server too. The first one,
    // or the first of another list, would mark every row.
    bool marksChanges(const ConvertedDocument &converted) const;
    // `marked`: the rows of `rows` that stand out from now on.
    void replaceResultRows(DisplayRows &rows, const QVector<RowDiff::Hunk> &hunks,
                           const QVector<RowDiff::Change> &changes, const QVector<int> &marked);
    void signalChangedValues(QVector<RowDiff::Change> changes, const QVector<int> &marked);
    // The rows the scroll area shows, the one leaving it at the top included.
    int rowsShown() const;
    // The rows on screen, in every column.
    ShownRows shownRows() const;
    void showMarksTheView();
    void loadDocumentFile(const QString &path);
    void updateScrolling();
    void setScroll(bool scroll);
    void showSubtitleOfStandingList();
    // Applies a change of the advert block as a reset, then decides scrolling.
    void changeAdvertBlock(const std::function<void(AdvertBlock &)> &change);
    void checkStoredAdvertFile();
    void showDocument(bool newDocument = false);
    // Applies a change of a setting the model follows.
    void followSetting(const QString &key, const QVariant &value);
    void setDocumentCategories(const QStringList &categories);

    std::shared_ptr<SettingsStore> m_store;
    // While a new document is signalled row by row, the rows as the scene
    // knows them so far (old and new ones mixed); empty otherwise.
    QVector<ShownRow> m_shownRows;
    bool m_signallingRows = false;
    ChangeSlicer m_changeSlicer;
    RowMarks m_marks;
    // The list on screen: its type, and whether its rows came from the
    // results server (not the sample).
    std::optional<DocumentType::Type> m_shownType;
    QString m_shownListName;
    bool m_serverRowsShown = false;
    int m_topRow = 0;
    // What each column says it shows, where the scene says so.
    QVector<QVector<int>> m_columnRows;
    DisplayRows m_resultRows;
    AdvertBlock m_advert;
    std::optional<DocumentType::Type> m_documentType;
    QString m_title;
    int m_scrollAreaHeight = 9999;
    bool m_scroll = true;
    int m_rowTotal = 0;
    SubtitleFollower m_subtitle;
    StoredContentChoice m_contentChoice;
    // The last document of a type this screen shows, converted again when the
    // choice of categories changes.
    QJsonObject m_shownDocument;
    QStringList m_documentCategories;
    LongestTexts m_longest;
    // Null while documents are converted in the model's own thread.
    ConversionQueue *m_converter = nullptr;
    // The last job made, and the job whose rows are on screen.
    quint64 m_lastJob = 0;
    quint64 m_shownJob = 0;
};
