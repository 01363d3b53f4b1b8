#include "listmodel.h"

#include "controller/displaysettings.h"
#include "documentconverter.h"
#include "jsonreader.h"
#include "pipeline/conversionworker.h"
#include "roles.h"
#include "rowdiff.h"
#include "scrolldecision.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonParseError>
#include <QQmlEngine>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <utility>

ListModel::ListModel(QObject *parent, const Clock &clock)
    : QAbstractListModel(parent)
    , m_clock(clock)
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    m_pendingTimer.setSingleShot(true);
    m_pendingTimer.setInterval(0);
    connect(&m_pendingTimer, &QTimer::timeout, this, &ListModel::signalPendingChanges);

    // The choice applies to the sample too.
    readStoredContentChoice();
    // The sample is shown until the first live document arrives.
    loadDocumentFile(QStringLiteral(":/json/democontent.json"));

    m_rowHeightStored = m_settings.contains(QLatin1String(DisplaySettings::rowHeight.key));
    m_chosenRowHeight = DisplaySettings::read(m_settings, DisplaySettings::rowHeight);
    m_rowHeight = m_chosenRowHeight;
    m_advert = AdvertBlock(DisplaySettings::read(m_settings, DisplaySettings::displayAdvert),
                           DisplaySettings::read(m_settings, DisplaySettings::advertLineCount),
                           DisplaySettings::read(m_settings, DisplaySettings::advertFile));

    checkStoredAdvertFile();
    changeAdvertBlock([](AdvertBlock &) {});
}

int ListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children (the scene only ever asks for the root).
    if (parent.isValid())
        return 0;
    if (m_signallingRows)
        return m_shownRows.size();
    const int n = rowsCountedOnce();
    return m_scroll ? 2 * n : n;
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    const DisplayRow *row = rowAt(index.row());
    return row ? row->value(role) : QVariant();
}

QHash<int, QByteArray> ListModel::roleNames() const
{
    return Roles::names();
}

int ListModel::rowsCountedOnce() const
{
    return m_resultRows.size() + m_advert.rows().size();
}

const DisplayRow *ListModel::rowAt(int row) const
{
    // The second half repeats the first one, result rows and advert block
    // alike; the lookup does not look at `scroll`.
    if (m_signallingRows)
        return row >= 0 && row < m_shownRows.size() ? m_shownRows.at(row) : nullptr;
    const int resultCount = m_resultRows.size();
    const int n = rowsCountedOnce();
    if (row < 0 || row >= 2 * n)
        return nullptr;
    if (row >= n)
        row -= n;
    if (row < resultCount)
        return &m_resultRows.at(row);
    return &m_advert.rows().at(row - resultCount);
}

void ListModel::processJsonDocument(QJsonDocument jsonDoc)
{
    // An array root counts as an empty object.
    const QJsonObject root = jsonDoc.object();
    if (root.isEmpty()) {
        qDebug() << "Root object is empty";
        return;
    }

    const QString name = JsonReader(root).text(QLatin1String("dataType"), QString());
    const std::optional<DocumentType::Type> type = DocumentType::fromWireName(name);
    // Only a document that is shown changes the type on screen: the type of
    // an ignored one would convert the last document wrongly later.
    if (!type) {
        qDebug() << "unknown document type: " << name;
        return;
    }
    if (!m_filter.showsType(*type)) {
        qDebug() << "Document type not shown on this screen:" << name;
        return;
    }
    m_documentType = *type;
    m_shownDocument = root;
    showDocument();
}

void ListModel::convertIn(ConversionWorker &worker)
{
    m_converter = &worker;
    connect(&worker, &ConversionWorker::converted, this,
            [this](const ConvertedDocumentPointer &converted) { showConverted(*converted); });
}

void ListModel::showDocument()
{
    ConversionJob job{++m_lastJob,     m_shownJob,      m_resultRows,
                      m_shownDocument, *m_documentType, m_filter};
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
    DisplayRows rows = converted.picture.rows;
    if (converted.baseSequence == m_shownJob) {
        replaceResultRows(rows, converted.hunks, converted.changes);
    } else {
        // Lined up with other rows than those on screen: done again here.
        const RowDiff diff(m_resultRows, rows);
        replaceResultRows(rows, diff.hunks(), diff.changes());
    }
    // The rows taken off the screen.
    if (m_converter)
        m_converter->release(std::move(rows));
    m_shownJob = converted.sequence;
    m_title = converted.picture.title;
    emit titleChanged(m_title);
    setDocumentCategories(converted.picture.categories);
    updateScrolling();
}

void ListModel::replaceResultRows(DisplayRows &rows, const QVector<RowDiff::Hunk> &hunks,
                                  const QVector<RowDiff::Change> &changes)
{
    // Their row numbers hold only until rows come or go.
    flushPendingChanges();
    const int copies = m_scroll ? 2 : 1;
    const int onceBefore = rowsCountedOnce();

    // Each block of change moves the rows after it once: past a budget, one
    // reset costs less than many blocks, and the rows all change anyway.
    constexpr qint64 kMaxRowsMoved = 4000000;
    if (qint64(hunks.size()) * copies * std::max(onceBefore, rows.size()) > kMaxRowsMoved) {
        beginResetModel();
        m_resultRows.swap(rows);
        endResetModel();
        return;
    }

    m_shownRows.clear();
    m_shownRows.reserve(copies * std::max(onceBefore, rows.size() + m_advert.rows().size()));
    for (int copy = 0; copy < copies; ++copy) {
        for (int row = 0; row < onceBefore; ++row)
            m_shownRows.append(rowAt(row));
    }
    m_signallingRows = true;
    // From the end backwards, the second half first: the places of the
    // hunks still to come stay those of the old rows.
    for (int copy = copies - 1; copy >= 0; --copy) {
        for (auto hunk = hunks.crbegin(); hunk != hunks.crend(); ++hunk) {
            const int first = copy * onceBefore + hunk->before;
            if (hunk->removed > 0) {
                beginRemoveRows(QModelIndex(), first, first + hunk->removed - 1);
                m_shownRows.remove(first, hunk->removed);
                endRemoveRows();
            }
            if (hunk->inserted > 0) {
                beginInsertRows(QModelIndex(), first, first + hunk->inserted - 1);
                m_shownRows.insert(first, hunk->inserted, nullptr);
                for (int i = 0; i < hunk->inserted; ++i)
                    m_shownRows[first + i] = &rows.at(hunk->after + i);
                endInsertRows();
            }
        }
    }
    m_signallingRows = false;
    m_shownRows.clear();

    // The kept rows take their new values.
    m_resultRows.swap(rows);
    Q_ASSERT(rowCount() == copies * rowsCountedOnce());
    signalChangedValues(changes, copies);
}

void ListModel::signalChangedValues(const QVector<RowDiff::Change> &changes, int copies)
{
    // Every delegate the scene keeps alive (hundreds, for its cache buffer)
    // lays out its texts again when its values change. The rows on screen and
    // about to come get their new values before the next frame; the others,
    // out of sight, in slices over the next frames, before they come back.
    const int once = rowsCountedOnce();
    QVector<ValueChange> nearTheTop;
    QVector<ValueChange> outOfSight;
    for (const RowDiff::Change &change : changes) {
        for (int copy = 0; copy < copies; ++copy) {
            const int row = copy * once + change.after;
            (isNearTheTop(row) ? nearTheTop : outOfSight).append({row, change.roles});
        }
    }
    std::sort(nearTheTop.begin(), nearTheTop.end(),
              [](const ValueChange &a, const ValueChange &b) { return a.row < b.row; });
    const int count = rowCount();
    const int top = count > 0 ? m_topRow % count : 0;
    auto ahead = [&](int row) { return (row - top + count) % count; };
    std::stable_sort(
        outOfSight.begin(), outOfSight.end(),
        [&](const ValueChange &a, const ValueChange &b) { return ahead(a.row) < ahead(b.row); });

    m_pendingChanges = nearTheTop;
    flushPendingChanges();
    m_pendingChanges = outOfSight;
    if (!m_pendingChanges.isEmpty())
        m_pendingTimer.start();
}

bool ListModel::isNearTheTop(int row) const
{
    // The rows of the scroll area, a few more below for the rows that come
    // in while the others are signalled, and the two above the top.
    constexpr int kRowsBelow = 8;
    constexpr int kRowsAbove = 2;
    const int count = rowCount();
    if (count == 0)
        return true;
    const int shown = m_scrollAreaHeight / std::max(1, m_rowHeight) + 1;
    const int ahead = (row - m_topRow % count + count) % count;
    return ahead <= shown + kRowsBelow || ahead >= count - kRowsAbove;
}

void ListModel::signalPendingChanges()
{
    // About a quarter of a frame at a time.
    constexpr qint64 kSliceNs = 4000000;
    const qint64 start = m_clock.nowNs();
    // Signalled changes stay in the list until the last one: taking each
    // slice off the front would move the rest every time. Each slice signals
    // one change at least, however slow the clock says it was.
    do {
        const ValueChange &change = m_pendingChanges.at(m_pendingSignalled++);
        emit dataChanged(index(change.row), index(change.row), change.roles);
    } while (m_pendingSignalled < m_pendingChanges.size() && m_clock.nowNs() - start < kSliceNs);
    if (m_pendingSignalled < m_pendingChanges.size()) {
        m_pendingTimer.start();
    } else {
        m_pendingChanges.clear();
        m_pendingSignalled = 0;
    }
}

void ListModel::flushPendingChanges()
{
    // Neighbouring rows share one signal.
    m_pendingTimer.stop();
    const QVector<ValueChange> changes =
        std::exchange(m_pendingChanges, {}).mid(std::exchange(m_pendingSignalled, 0));
    for (int i = 0; i < changes.size();) {
        int last = i;
        QSet<int> roles(changes.at(i).roles.cbegin(), changes.at(i).roles.cend());
        while (last + 1 < changes.size() && changes.at(last + 1).row == changes.at(last).row + 1) {
            ++last;
            roles.unite(QSet<int>(changes.at(last).roles.cbegin(), changes.at(last).roles.cend()));
        }
        emit dataChanged(index(changes.at(i).row), index(changes.at(last).row),
                         QVector<int>(roles.cbegin(), roles.cend()));
        i = last + 1;
    }
}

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
    processJsonDocument(document);
}

void ListModel::setScrollAreaHeight(int scrollAreaHeight)
{
    qDebug() << "setScrollAreaHeight=" << scrollAreaHeight;
    flushPendingChanges();
    beginResetModel();
    m_scrollAreaHeight = scrollAreaHeight;
    endResetModel();
    updateScrolling();
}

void ListModel::decRowHeight()
{
    setRowHeight(DisplaySettings::rowHeight.stepDown(m_rowHeight));
}

void ListModel::incRowHeight()
{
    if (m_rowHeight >= m_rowHeightCeiling &&
        m_rowHeightCeiling < DisplaySettings::rowHeight.maximum) {
        emit rowHeightAtCeiling();
        return;
    }
    setRowHeight(DisplaySettings::rowHeight.stepUp(m_rowHeight));
}

void ListModel::setRowHeight(int rowHeight)
{
    rowHeight = std::min(DisplaySettings::rowHeight.bounded(rowHeight), m_rowHeightCeiling);
    m_rowHeightStored = true;
    if (rowHeight == m_chosenRowHeight && rowHeight == m_rowHeight)
        return;
    m_chosenRowHeight = rowHeight;
    DisplaySettings::write(m_settings, DisplaySettings::rowHeight, rowHeight);
    applyRowHeight();
}

void ListModel::setScreenHeight(int screenHeight)
{
    if (m_rowHeightStored || screenHeight <= 0)
        return;
    m_chosenRowHeight = DisplaySettings::rowHeight.bounded(qRound(screenHeight / 36.0));
    applyRowHeight();
}

void ListModel::setRowHeightCeiling(int ceiling)
{
    ceiling = DisplaySettings::rowHeight.bounded(ceiling);
    if (ceiling == m_rowHeightCeiling)
        return;
    m_rowHeightCeiling = ceiling;
    emit rowHeightCeilingChanged(ceiling);
    applyRowHeight();
}

void ListModel::applyRowHeight()
{
    const int rowHeight = std::min(m_chosenRowHeight, m_rowHeightCeiling);
    if (rowHeight == m_rowHeight)
        return;
    m_rowHeight = rowHeight;
    emit rowHeightChanged(rowHeight);
    updateScrolling();
}

void ListModel::updateScrolling()
{
    const bool scroll =
        ScrollDecision::decide(rowsCountedOnce(), m_rowHeight, m_scrollAreaHeight, m_scroll);
    if (scroll != m_scroll)
        setScroll(scroll);
    if (!m_scroll)
        showSubtitleOfStandingList();
}

void ListModel::showSubtitleOfStandingList()
{
    // A list that stands still shows every row in its place and nothing
    // passes under the header: a band naming the category of an earlier
    // document would hide the second row for good.
    if (m_subtitle.isEmpty())
        return;
    m_subtitle.clear();
    emit subtitleChanged(m_subtitle);
}

void ListModel::setScroll(bool scroll)
{
    // The row count doubles or halves with the flag: the second half comes
    // or goes, the first one stays as it is.
    flushPendingChanges();
    const int n = rowsCountedOnce();
    if (n > 0) {
        if (scroll)
            beginInsertRows(QModelIndex(), n, 2 * n - 1);
        else
            beginRemoveRows(QModelIndex(), n, 2 * n - 1);
    }
    m_scroll = scroll;
    if (n > 0) {
        if (scroll)
            endInsertRows();
        else
            endRemoveRows();
    }
    emit scrollChanged(scroll);
}

void ListModel::setCurrentRowIndex(int index)
{
    m_topRow = std::max(0, index);
    // A list that stands still shows no subtitle, whichever row the scene
    // reports as its top while it stops.
    if (!m_scroll)
        return;
    // The subtitle follows the row just below the top one.
    const DisplayRow *row = index < INT_MAX ? rowAt(index + 1) : nullptr;
    if (!row)
        return;
    if (row->rowType() == RowType::Categ) {
        m_subtitle = row->value(Roles::Name).toString();
        emit subtitleChanged(m_subtitle);
    } else if (row->rowType() == RowType::Blank) {
        m_subtitle.clear();
        emit subtitleChanged(m_subtitle);
    }
}

void ListModel::decAdvertLineCount()
{
    setAdvertLineCount(DisplaySettings::advertLineCount.stepDown(m_advert.lineCount()));
}

void ListModel::incAdvertLineCount()
{
    setAdvertLineCount(DisplaySettings::advertLineCount.stepUp(m_advert.lineCount()));
}

void ListModel::setAdvertLineCount(int count)
{
    count = DisplaySettings::advertLineCount.bounded(count);
    if (count == m_advert.lineCount())
        return;
    DisplaySettings::write(m_settings, DisplaySettings::advertLineCount, count);
    changeAdvertBlock([count](AdvertBlock &block) { block.setLineCount(count); });
    emit advertLineCountChanged(m_advert.lineCount());
}

void ListModel::setAdvertFile(QString advertFile)
{
    qDebug() << "Setting advertFile to " << advertFile;
    DisplaySettings::write(m_settings, DisplaySettings::advertFile, advertFile);
    changeAdvertBlock([&advertFile](AdvertBlock &block) { block.setFile(advertFile); });
    emit advertFileChanged(advertFile);
}

void ListModel::setDisplayAdvert(bool display)
{
    DisplaySettings::write(m_settings, DisplaySettings::displayAdvert, display);
    changeAdvertBlock([display](AdvertBlock &block) { block.setDisplay(display); });
    emit displayAdvertChanged(display);
}

void ListModel::checkStoredAdvertFile()
{
    // A picture deleted since the last run gives way to the built-in banner.
    const QString path = QUrl(m_advert.file()).toLocalFile();
    if (!QFileInfo(path).isFile())
        setAdvertFile(QString());
}

void ListModel::changeAdvertBlock(const std::function<void(AdvertBlock &)> &change)
{
    flushPendingChanges();
    beginResetModel();
    change(m_advert);
    endResetModel();
    // The block's rows count for the surface like the document's.
    updateScrolling();
}

void ListModel::readStoredContentChoice()
{
    const QStringList categories =
        DisplaySettings::read(m_settings, DisplaySettings::shownCategories);
    const QStringList types =
        DisplaySettings::read(m_settings, DisplaySettings::shownDocumentTypes);
    // What the filter drops has been warned about: the corrected choice is
    // written back.
    m_filter.setCategories(categories);
    if (m_filter.categories() != categories)
        DisplaySettings::write(m_settings, DisplaySettings::shownCategories, m_filter.categories());
    m_filter.setTypes(types);
    if (m_filter.types() != types)
        DisplaySettings::write(m_settings, DisplaySettings::shownDocumentTypes, m_filter.types());
}

void ListModel::setShownCategories(QStringList categories)
{
    if (!m_filter.setCategories(categories))
        return;
    DisplaySettings::write(m_settings, DisplaySettings::shownCategories, m_filter.categories());
    emit shownCategoriesChanged(m_filter.categories());
    if (!m_shownDocument.isEmpty())
        showDocument();
}

void ListModel::setShownDocumentTypes(QStringList types)
{
    // The document on screen stays until one of a shown type arrives: a
    // screen is never left without results.
    if (!m_filter.setTypes(types))
        return;
    DisplaySettings::write(m_settings, DisplaySettings::shownDocumentTypes, m_filter.types());
    emit shownDocumentTypesChanged(m_filter.types());
}

void ListModel::setDocumentCategories(const QStringList &categories)
{
    if (categories == m_documentCategories)
        return;
    m_documentCategories = categories;
    emit documentCategoriesChanged(m_documentCategories);
}
