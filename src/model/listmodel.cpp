/*
 * Serves the result rows, then the advert rows, to a Qt Quick view, and turns a new document into
 * row signals. A document passes through acceptDocument() and showDocument(), which makes a
 * numbered job, and comes back in showConverted(), at once or by way of the conversion queue;
 * replaceResultRows() then signals what differs. Settings take a loop: setters write to the store,
 * and followSetting() applies what the store reports. Documents, row heights and advert changes
 * all end in updateScrolling().
 */
#include "listmodel.h"

#include "conversionqueue.h"
#include "displaysettings.h"
#include "documentconverter.h"
#include "jsonreader.h"
#include "roles.h"
#include "rowdiff.h"
#include "scrolldecision.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonParseError>
#include <QQmlEngine>
#include <QUrl>

#include <algorithm>

namespace {

namespace DS = DisplaySettings;

// Kept as a QString because the store is asked by QString, and the row height is read again at
// each scrolling decision.
const QString &rowHeightKey()
{
    static const QString key = QLatin1String(DS::rowHeight.key);
    return key;
}

} // namespace

ListModel::ListModel(QObject *parent, const Clock &clock, std::shared_ptr<SettingsStore> store)
    : QAbstractListModel(parent)
    , m_store(std::move(store))
    , m_changeSlicer(clock,
                     [this](int first, int last, const QVector<int> &roles) {
                         emit dataChanged(index(first), index(last), roles);
                     })
    , m_marks(clock,
              [this](int first, int last) {
                  emit dataChanged(index(first), index(last), {Roles::StandsOut});
              })
    // The choice applies to the sample too.
    , m_contentChoice(*m_store)
{
    // Without this, the QML engine could claim a parentless model returned to it and delete it
    // with its garbage collector.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);

    // The sample is shown until the first live document arrives.
    loadDocumentFile(QStringLiteral(":/json/democontent.json"));

    m_marks.setDurationMs(m_store->get<int>(QLatin1String(DS::highlightSeconds.key)) * 1000);
    m_advert = AdvertBlock(m_store->get<bool>(QLatin1String(DS::displayAdvert.key)),
                           m_store->get<int>(QLatin1String(DS::advertLineCount.key)),
                           m_store->get<QString>(QLatin1String(DS::advertFile.key)));
    // Connected before the advert file is checked below: clearing a missing file goes through the
    // store, and followSetting() is what brings the change to the block.
    connect(m_store.get(), &SettingsStore::changed, this, &ListModel::followSetting);
    connect(m_store.get(), &SettingsStore::atCeiling, this, [this](const QString &key) {
        if (key == rowHeightKey())
            emit rowHeightAtCeiling();
    });

    checkStoredAdvertFile();
    // Changes nothing in the block; it is called for the reset and the scrolling decision, since
    // the sample was loaded before the advert rows were in place.
    changeAdvertBlock([](AdvertBlock &) {});
}

int ListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children (the scene only ever asks for the root).
    if (parent.isValid())
        return 0;
    // Between begin and end signals Qt expects the count of that very step, so the mixed list
    // answers instead of the final one.
    if (m_signallingRows)
        return m_shownRows.size();
    return m_resultRows.size() + m_advert.rows().size();
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    const DisplayRow *row = rowAt(index.row());
    if (!row)
        return QVariant();
    // Kept outside the row itself: the mark depends on time, not on the document.
    if (role == Roles::StandsOut)
        return standsOut(index.row());
    return row->value(role);
}

QHash<int, QByteArray> ListModel::roleNames() const
{
    return Roles::names();
}

const DisplayRow *ListModel::rowAt(int row) const
{
    // Null for a row out of range. The pointer holds only until the rows it points into are
    // replaced.
    if (m_signallingRows)
        return row >= 0 && row < m_shownRows.size() ? m_shownRows.at(row).row : nullptr;
    const int resultCount = m_resultRows.size();
    if (row < 0 || row >= rowCount())
        return nullptr;
    if (row < resultCount)
        return &m_resultRows.at(row);
    // With 10 result rows, row 11 is the advert block's row 1.
    return &m_advert.rows().at(row - resultCount);
}

bool ListModel::standsOut(int row) const
{
    if (m_signallingRows)
        return row >= 0 && row < m_shownRows.size() && m_shownRows.at(row).standsOut;
    // Advert rows never stand out. A negative row is not tested on this path: data() has already
    // been through rowAt(), and replaceResultRows() counts from 0.
    return row < m_resultRows.size() && m_marks.standsOut(row);
}

void ListModel::processJsonDocument(QJsonDocument jsonDoc)
{
    acceptDocument(jsonDoc, true);
}

void ListModel::acceptDocument(const QJsonDocument &jsonDoc, bool newDocument)
{
    // An array root counts as an empty object.
    const QJsonObject root = jsonDoc.object();
    if (root.isEmpty()) {
        qDebug() << "Root object is empty";
        return;
    }

    // A missing or non-text `dataType` reads as an empty name, which matches no type, so the
    // document is ignored.
    const QString name = JsonReader(root).text(QLatin1String("dataType"), QString());
    const std::optional<DocumentType::Type> type = DocumentType::fromWireName(name);
    // Only a document that is shown changes the type on screen: the type of
    // an ignored one would convert the last document wrongly later.
    if (!type) {
        qDebug() << "unknown document type: " << name;
        return;
    }
    if (!m_contentChoice.filter().showsType(*type)) {
        qDebug() << "Document type not shown on this screen:" << name;
        return;
    }
    // Kept together, since a later change of categories converts this same document again under
    // this type. With a queue, they may run ahead of the rows on screen.
    m_documentType = *type;
    m_shownDocument = root;
    showDocument(newDocument);
}

void ListModel::convertIn(ConversionQueue &queue)
{
    m_converter = &queue;
    // With the model as context, a result emitted from another thread is handled in the model's
    // own, and the connection ends with the model.
    connect(&queue, &ConversionQueue::converted, this,
            [this](const ConvertedDocumentPointer &converted) { showConverted(*converted); });
}

void ListModel::showDocument(bool newDocument)
{
    // The job carries the rows on screen and the number of the job that put them there, so its
    // differences can be worked out elsewhere and their base checked on return. Numbers start at
    // 1, which leaves 0 for "nothing shown yet".
    ConversionJob job{++m_lastJob,     m_shownJob,      m_resultRows,
                      m_shownDocument, *m_documentType, m_contentChoice.filter(),
                      newDocument};
    if (m_converter)
        m_converter->post(std::move(job));
    else
        showConverted(ConvertedDocument::of(job, job.shownSequence, job.shownRows));
}

void ListModel::showConverted(const ConvertedDocument &converted)
{
    // Results come in the order of their jobs; one older than the rows on
    // screen would take back a newer document or choice.
    if (converted.sequence <= m_shownJob)
        return;
    // A copy that replaceResultRows() swaps with the rows on screen: afterwards it holds the old
    // ones.
    DisplayRows rows = converted.picture.rows;
    // Decided before the type, list name and server flag are updated below; it compares the new
    // document with what is still on screen.
    const bool marks = marksChanges(converted);
    // The hunks fit only the rows they were computed from. A result based on job 4 that arrives
    // when job 5 is on screen fails this test and takes the other branch.
    if (converted.baseSequence == m_shownJob) {
        replaceResultRows(rows, converted.hunks, converted.changes,
                          marks ? RowMarks::changedRows(rows, converted.hunks, converted.changes)
                                : QVector<int>());
    } else {
        // Lined up with other rows than those on screen: done again here.
        const RowDiff diff(m_resultRows, rows);
        const QVector<RowDiff::Hunk> hunks = diff.hunks();
        const QVector<RowDiff::Change> changes = diff.changes();
        replaceResultRows(rows, hunks, changes,
                          marks ? RowMarks::changedRows(rows, hunks, changes) : QVector<int>());
    }
    m_shownType = converted.type;
    m_shownListName = converted.picture.listName;
    // Once true it stays true: converting the same document again for a new choice does not undo
    // it.
    m_serverRowsShown = m_serverRowsShown || converted.newDocument;
    // The rows taken off the screen.
    if (m_converter)
        m_converter->release(std::move(rows));
    // Set before the signals below, so that a listener asking converting() gets the state with
    // this job done.
    m_shownJob = converted.sequence;
    m_longest = converted.longest;
    emit longestTextsChanged();
    m_title = converted.picture.title;
    emit titleChanged(m_title);
    setDocumentCategories(converted.picture.categories);
    // Comes after the rows are in place, because the decision counts them.
    updateScrolling();
}

bool ListModel::marksChanges(const ConvertedDocument &converted) const
{
    // A change of categories converts with `newDocument` false, so rows that come or go by the
    // operator's choice are not marked.
    return m_marks.durationMs() > 0 && converted.newDocument && m_serverRowsShown &&
           m_shownType == converted.type && converted.picture.listName == m_shownListName;
}

// Takes the new rows in `rows` and leaves the old ones there. A hunk's `before` is a place in the
// old rows and its `after` one in the new; hunks must be in ascending order, and `marked` sorted,
// as it is searched by bisection.
void ListModel::replaceResultRows(DisplayRows &rows, const QVector<RowDiff::Hunk> &hunks,
                                  const QVector<RowDiff::Change> &changes,
                                  const QVector<int> &marked)
{
    // Their row numbers hold only until rows come or go.
    m_changeSlicer.flush();
    const int countBefore = rowCount();

    // Each block of change moves the rows after it once: past a budget, one
    // reset costs less than many blocks, and the rows all change anyway.
    constexpr qint64 kMaxRowsMoved = 4000000;
    // 2000 hunks over 2000 rows make exactly 4000000 and are still signalled one by one; one more
    // hunk leads to the reset. The product is taken in 64 bits so that it cannot overflow an int.
    if (qint64(hunks.size()) * std::max(countBefore, rows.size()) > kMaxRowsMoved) {
        beginResetModel();
        m_resultRows.swap(rows);
        m_marks.replaceRows(hunks, marked);
        endResetModel();
        return;
    }

    m_shownRows.clear();
    m_shownRows.reserve(std::max(countBefore, rows.size() + m_advert.rows().size()));
    // Filled while m_signallingRows is still false, so rowAt() and standsOut() answer from the old
    // rows and marks. The entries point into the old rows, the new rows and the advert block, none
    // of which may be altered until the signalling is over.
    for (int row = 0; row < countBefore; ++row)
        m_shownRows.append({rowAt(row), standsOut(row)});
    m_signallingRows = true;
    // From the end backwards: the places of the hunks still to come stay
    // those of the old rows.
    for (auto hunk = hunks.crbegin(); hunk != hunks.crend(); ++hunk) {
        // A hunk with `before` 3, two rows removed and one inserted first drops rows 3 and 4, then
        // puts the new row at 3. Rows before 3 do not move, and the advert rows at the end shift
        // along.
        const int first = hunk->before;
        if (hunk->removed > 0) {
            beginRemoveRows(QModelIndex(), first, first + hunk->removed - 1);
            m_shownRows.remove(first, hunk->removed);
            endRemoveRows();
        }
        if (hunk->inserted > 0) {
            beginInsertRows(QModelIndex(), first, first + hunk->inserted - 1);
            // Room is made for the whole block at once, so the rows after it move a single time;
            // the empty entries are filled before the insertion is declared over.
            m_shownRows.insert(first, hunk->inserted, {nullptr, false});
            for (int i = 0; i < hunk->inserted; ++i) {
                const int after = hunk->after + i;
                m_shownRows[first + i] = {
                    &rows.at(after), std::binary_search(marked.cbegin(), marked.cend(), after)};
            }
            endInsertRows();
        }
    }
    // By now the mixed list has the length of the new rows plus the advert block, so going back to
    // the ordinary count changes nothing for the view once the rows are swapped.
    m_signallingRows = false;
    m_shownRows.clear();

    // The kept rows take their new values.
    m_resultRows.swap(rows);
    // The marks are moved to the new row numbers before any changed value is signalled, because
    // the view reads `standsOut` in answer to that signal.
    m_marks.replaceRows(hunks, marked);
    signalChangedValues(changes, marked);
}

// Works on its own copy of the changes, to add the role to some of them. Inserted rows need no
// signal here: the view got their values and marks with the insertion.
void ListModel::signalChangedValues(QVector<RowDiff::Change> changes, const QVector<int> &marked)
{
    // A kept row that stands out now, or again, says so with its new values.
    for (RowDiff::Change &change : changes) {
        if (std::binary_search(marked.cbegin(), marked.cend(), change.after))
            change.roles.append(Roles::StandsOut);
    }
    // The slicer gets the rows in view along with the changes, to know which to signal first.
    m_changeSlicer.signal(changes, {rowCount(), shownRows()});
}

int ListModel::rowsShown() const
{
    // A 1080 pixel area with rows of 30 gives 36 + 1 = 37. The lower bound of 1 keeps a zero
    // height from dividing.
    return m_scrollAreaHeight / std::max(1, rowHeight()) + 1;
}

ShownRows ListModel::shownRows() const
{
    // Yields an empty list when no column has reported. The first column then falls back to a
    // window from the top row, even if other columns have reported theirs.
    QVector<int> rows = m_columnRows.value(0);
    if (rows.isEmpty())
        rows = ShownRows::window(rowCount(), m_topRow, rowsShown()).rows();
    for (int column = 1; column < m_columnRows.size(); ++column)
        rows += m_columnRows.at(column);
    return ShownRows(std::move(rows));
}

void ListModel::showMarksTheView()
{
    // Must be called again whenever the top row, the columns, the row height or the scrolling
    // changes, or the marks go by an outdated view.
    m_marks.setView({shownRows(), m_scroll});
}

// On a failure it logs and returns, leaving the rows as they were.
void ListModel::loadDocumentFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning() << "Cannot open file";
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning() << "Error while parsing json: " << error.errorString();
        return;
    }
    if (document.isNull()) {
        qWarning() << "Json doc is null after parsing. Abort.";
        return;
    }
    // Passed as not new, so the sample never counts as server rows and the first live document
    // marks nothing.
    acceptDocument(document, false);
}

void ListModel::setScrollAreaHeight(int scrollAreaHeight)
{
    qDebug() << "setScrollAreaHeight=" << scrollAreaHeight;
    // Pending changes are signalled while their row numbers still mean something to the view; the
    // reset then makes it read everything anew.
    m_changeSlicer.flush();
    beginResetModel();
    m_scrollAreaHeight = scrollAreaHeight;
    endResetModel();
    updateScrolling();
}

int ListModel::rowHeight() const
{
    return m_store->get<int>(rowHeightKey());
}

int ListModel::rowHeightCeiling() const
{
    return m_store->ceiling(rowHeightKey());
}

void ListModel::setRowHeight(int rowHeight)
{
    // Only writes to the store, like the other setters of settings: the model's signal and the new
    // scrolling decision come from followSetting().
    m_store->set(rowHeightKey(), rowHeight);
}

void ListModel::setScreenHeight(int screenHeight)
{
    // A height of 1080 gives rows of 30, and 1000 gives 28 after rounding. A height of zero or
    // less is ignored.
    if (screenHeight > 0)
        m_store->follow(rowHeightKey(), qRound(screenHeight / 36.0));
}

void ListModel::setRowHeightCeiling(int ceiling)
{
    const int before = rowHeightCeiling();
    m_store->setCeiling(rowHeightKey(), ceiling);
    // Compared as the store reports it, before and after, rather than with the argument.
    if (rowHeightCeiling() != before)
        emit rowHeightCeilingChanged(rowHeightCeiling());
}

// The one place where settings take effect after construction, whether a setter here or another
// user of the store changed them.
void ListModel::followSetting(const QString &key, const QVariant &value)
{
    if (key == rowHeightKey()) {
        emit rowHeightChanged(value.toInt());
        updateScrolling();
    } else if (key == QLatin1String(DS::highlightSeconds.key)) {
        m_marks.setDurationMs(value.toInt() * 1000);
        emit highlightSecondsChanged(value.toInt());
    } else if (key == QLatin1String(DS::advertLineCount.key)) {
        const int count = value.toInt();
        changeAdvertBlock([count](AdvertBlock &block) { block.setLineCount(count); });
        // Reports the block's own count after the change, not the value received.
        emit advertLineCountChanged(m_advert.lineCount());
    } else if (key == QLatin1String(DS::advertFile.key)) {
        const QString file = value.toString();
        changeAdvertBlock([&file](AdvertBlock &block) { block.setFile(file); });
        emit advertFileChanged(file);
    } else if (key == QLatin1String(DS::displayAdvert.key)) {
        const bool display = value.toBool();
        changeAdvertBlock([display](AdvertBlock &block) { block.setDisplay(display); });
        emit displayAdvertChanged(display);
    } else if (key == QLatin1String(DS::shownCategories.key)) {
        // A list that changes nothing in the filter stops here, which spares a conversion.
        if (!m_contentChoice.followCategories(value.toStringList()))
            return;
        emit shownCategoriesChanged(shownCategories());
        // Empty until a first document has been accepted; there is then nothing to convert again.
        if (!m_shownDocument.isEmpty())
            showDocument();
    } else if (key == QLatin1String(DS::shownDocumentTypes.key)) {
        // The document on screen stays until one of a shown type arrives: a
        // screen is never left without results.
        if (m_contentChoice.followTypes(value.toStringList()))
            emit shownDocumentTypesChanged(shownDocumentTypes());
    }
}

void ListModel::updateScrolling()
{
    // m_rowTotal moves only here, once the rows are settled, so the scene never sees a count from
    // midway through the signals.
    if (rowCount() != m_rowTotal) {
        m_rowTotal = rowCount();
        emit rowTotalChanged(m_rowTotal);
    }
    // The present state goes into the decision along with the sizes, so it must still be the old
    // one at this point.
    const bool scroll =
        ScrollDecision::decide(rowCount(), rowHeight(), m_scrollAreaHeight, m_scroll);
    if (scroll != m_scroll)
        setScroll(scroll);
    if (!m_scroll)
        showSubtitleOfStandingList();
    // Last, because the view handed to the marks includes m_scroll.
    showMarksTheView();
}

void ListModel::showSubtitleOfStandingList()
{
    // Signals only when clear() returns true, as this runs at each update of a list that stands
    // still.
    if (m_subtitle.clear())
        emit subtitleChanged(m_subtitle.text());
}

void ListModel::setScroll(bool scroll)
{
    m_scroll = scroll;
    emit scrollChanged(scroll);
}

void ListModel::setCurrentRowIndex(int index)
{
    // The top row is clamped for the view in use here; the subtitle below works from the index as
    // received.
    m_topRow = std::max(0, index);
    showMarksTheView();
    // A list that stands still shows no subtitle, whichever row the scene
    // reports as its top while it stops.
    if (!m_scroll)
        return;
    // The subtitle follows the row just below the top one; below the last
    // row the list starts again.
    const int below = index < INT_MAX ? index + 1 : -1;
    // In a list of 13 rows, top row 12 leads to row 0. An index further out finds no row, and the
    // follower is given null.
    const DisplayRow *row = rowAt(below == rowCount() ? 0 : below);
    if (m_subtitle.follow(row))
        emit subtitleChanged(m_subtitle.text());
}

void ListModel::setColumnRows(int column, const QVector<int> &rows)
{
    // More columns than a screen can hold are none of the scene's.
    constexpr int kMostColumns = 8;
    if (column < 0 || column >= kMostColumns)
        return;
    // Columns skipped over get empty lists until they report.
    if (column >= m_columnRows.size())
        m_columnRows.resize(column + 1);
    m_columnRows[column] = rows;
    // Empty columns are dropped from the end only, so the others keep their numbers. When the last
    // one in use is given up, the list is empty again and shownRows() returns to its window.
    while (!m_columnRows.isEmpty() && m_columnRows.constLast().isEmpty())
        m_columnRows.removeLast();
    showMarksTheView();
}

void ListModel::setAdvertLineCount(int count)
{
    // Bounded before the comparison: a request beyond the limit writes nothing when the block is
    // already at that limit.
    count = DS::advertLineCount.bounded(count);
    if (count != m_advert.lineCount())
        m_store->set(QLatin1String(DS::advertLineCount.key), count, SettingsStore::Write::Always);
}

void ListModel::setHighlightSeconds(int seconds)
{
    m_store->set(QLatin1String(DS::highlightSeconds.key), seconds);
}

void ListModel::setAdvertFile(QString advertFile)
{
    qDebug() << "Setting advertFile to " << advertFile;
    m_store->set(QLatin1String(DS::advertFile.key), advertFile, SettingsStore::Write::Always);
}

void ListModel::setDisplayAdvert(bool display)
{
    m_store->set(QLatin1String(DS::displayAdvert.key), display, SettingsStore::Write::Always);
}

void ListModel::checkStoredAdvertFile()
{
    // A picture deleted since the last run gives way to the built-in banner.
    const QString path = QUrl(m_advert.file()).toLocalFile();
    // Only a file URL gives a local path, so a stored value of another kind fails this test too
    // and is cleared.
    if (!QFileInfo(path).isFile())
        setAdvertFile(QString());
}

// Takes the change as a function so that it runs between the begin and end of the reset, where the
// number of rows may vary freely. Signals about the block go out after the reset has ended.
void ListModel::changeAdvertBlock(const std::function<void(AdvertBlock &)> &change)
{
    m_changeSlicer.flush();
    const int before = advertRowCount();
    beginResetModel();
    change(m_advert);
    endResetModel();
    if (advertRowCount() != before)
        emit advertRowCountChanged(advertRowCount());
    // The block's rows count for the surface like the document's.
    updateScrolling();
}

void ListModel::setShownCategories(QStringList categories)
{
    m_store->set(QLatin1String(DS::shownCategories.key), categories);
}

void ListModel::setShownDocumentTypes(QStringList types)
{
    m_store->set(QLatin1String(DS::shownDocumentTypes.key), types);
}

namespace {

QVector<int> roleNumbers(const QStringList &names)
{
    const QHash<int, QByteArray> known = Roles::names();
    QVector<int> roles;
    // An unknown name becomes -1 instead of being skipped: the result has one number for each
    // name, in the same order, and rolesInUse() relies on that when it takes the first.
    for (const QString &name : names)
        roles.append(known.key(name.toUtf8(), -1));
    return roles;
}

} // namespace

QStringList ListModel::longestTexts(int rowType, const QStringList &roles) const
{
    // Answered from what the last shown conversion recorded, so the result holds until the next
    // longestTextsChanged().
    return m_longest.texts(rowType, roleNumbers(roles));
}

QStringList ListModel::rolesInUse(int rowType, const QStringList &roles) const
{
    QStringList used;
    for (const QString &name : roles) {
        // Asked one name at a time, which keeps the names in the caller's order.
        if (m_longest.used(rowType, roleNumbers({name}).constFirst()))
            used.append(name);
    }
    return used;
}

void ListModel::setDocumentCategories(const QStringList &categories)
{
    // Documents often repeat the same categories; listeners hear only of a list that differs, in
    // content or in order.
    if (categories == m_documentCategories)
        return;
    m_documentCategories = categories;
    emit documentCategoriesChanged(m_documentCategories);
}
