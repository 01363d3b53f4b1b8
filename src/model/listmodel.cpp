#include "listmodel.h"

#include "controller/displaysettings.h"
#include "documentconverter.h"
#include "jsonreader.h"
#include "roles.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonParseError>
#include <QQmlEngine>
#include <QUrl>

namespace {

const QString kAdvertFileKey = QStringLiteral("advertFile");

} // namespace

ListModel::ListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);

    // The sample is shown until the first live document arrives.
    loadDocumentFile(QStringLiteral(":/json/democontent.json"));

    m_rowHeight = DisplaySettings::read(m_settings, DisplaySettings::rowHeight);
    m_advertLineCount = DisplaySettings::read(m_settings, DisplaySettings::advertLineCount);
    m_displayAdvert = DisplaySettings::read(m_settings, DisplaySettings::displayAdvert);
    m_advertFile = m_settings.value(kAdvertFileKey, QString()).toString();

    checkStoredAdvertFile();
    rebuildAdvertBlock();
}

int ListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children (the scene only ever asks for the root).
    if (parent.isValid())
        return 0;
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
    return m_resultRows.size() + m_advertBlock.size();
}

const DisplayRow *ListModel::rowAt(int row) const
{
    // The second half repeats the first one, result rows and advert block
    // alike; the lookup does not look at `scroll`.
    const int resultCount = m_resultRows.size();
    const int n = rowsCountedOnce();
    if (row < 0 || row >= 2 * n)
        return nullptr;
    if (row >= n)
        row -= n;
    if (row < resultCount)
        return &m_resultRows.at(row);
    return &m_advertBlock.at(row - resultCount);
}

DisplayRows ListModel::processRanking(const QJsonArray &ranking) const
{
    return DocumentConverter::ranking(ranking);
}

DisplayRows ListModel::processTeams(const QJsonObject &team) const
{
    return DocumentConverter::teams(team);
}

DisplayRows ListModel::processPositions(const QJsonArray &archerList) const
{
    return DocumentConverter::positions(archerList);
}

DisplayRows ListModel::processMatches(const QJsonArray &targetList) const
{
    return DocumentConverter::matches(targetList);
}

void ListModel::processJsonDocument(QJsonDocument jsonDoc)
{
    // An array root counts as an empty object.
    const QJsonObject root = jsonDoc.object();
    if (root.isEmpty()) {
        qDebug() << "Root object is empty";
        return;
    }

    DisplayRows rows;
    const JsonReader document(root);
    m_documentType = document.text(QLatin1String("dataType"), QString());
    if (m_documentType == QLatin1String("position")) {
        m_title = document.shownText(QLatin1String("title"), QStringLiteral("DEPART ?"));
        rows = processPositions(document.array(QLatin1String("archerList")));
    } else if (m_documentType == QLatin1String("ranking")) {
        const int volleyIndex = document.whole(QLatin1String("volleyIndex"), -1);
        // The volley is counted from 0 in the document and from 1 on screen.
        m_title = volleyIndex < 0
                      ? QStringLiteral("Écran de réglage")
                      : QStringLiteral("Volée ") + QString::number(qint64(volleyIndex) + 1);
        rows = processRanking(document.array(QLatin1String("ranking")));
        rows += processTeams(document.object(QLatin1String("team")));
    } else if (m_documentType == QLatin1String("matches")) {
        m_title = document.shownText(QLatin1String("title"), QStringLiteral("ROUND ?"));
        rows = processMatches(document.array(QLatin1String("targetList")));
    } else {
        qDebug() << "unknown document type: " << m_documentType;
        return;
    }

    beginResetModel();
    m_resultRows.swap(rows);
    endResetModel();
    emit titleChanged(m_title);
    updateScrolling();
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
    setRowHeight(DisplaySettings::rowHeight.stepUp(m_rowHeight));
}

void ListModel::setRowHeight(int rowHeight)
{
    if (rowHeight == m_rowHeight)
        return;
    m_rowHeight = rowHeight;
    m_settings.setValue(DisplaySettings::rowHeight.key, rowHeight);
    emit rowHeightChanged(rowHeight);
    updateScrolling();
}

void ListModel::updateScrolling()
{
    const int n = rowsCountedOnce();
    // 64 bits: a hand-edited row height times a long list must not overflow.
    const qint64 surface = qint64(n) * m_rowHeight;
    qDebug() << "# rows:" << n << " rowHeight:" << m_rowHeight
             << " areaHeight:" << m_scrollAreaHeight << " surface:" << surface;
    if (surface > m_scrollAreaHeight && !m_scroll) {
        qDebug() << "It is NOT scrolling => go scroll !";
        setScroll(true);
    }
    if (surface <= m_scrollAreaHeight && m_scroll) {
        qDebug() << "It is scrolling => stop scroll !";
        setScroll(false);
    }
}

void ListModel::setScroll(bool scroll)
{
    // The row count doubles or halves with the flag.
    beginResetModel();
    m_scroll = scroll;
    endResetModel();
    emit scrollChanged(scroll);
}

void ListModel::setCurrentRowIndex(int index)
{
    // The subtitle follows the row just below the top one.
    const DisplayRow *row = index < INT_MAX ? rowAt(index + 1) : nullptr;
    const QString type = row ? row->rowType() : QString();
    if (type == QLatin1String("categ")) {
        m_subtitle = row->value(Roles::Name).toString();
        emit subtitleChanged(m_subtitle);
    } else if (type == QLatin1String("blank")) {
        m_subtitle.clear();
        emit subtitleChanged(m_subtitle);
    }
}

void ListModel::decAdvertLineCount()
{
    setAdvertLineCount(DisplaySettings::advertLineCount.stepDown(m_advertLineCount));
}

void ListModel::incAdvertLineCount()
{
    setAdvertLineCount(DisplaySettings::advertLineCount.stepUp(m_advertLineCount));
}

void ListModel::setAdvertLineCount(int count)
{
    if (count == m_advertLineCount)
        return;
    m_advertLineCount = count;
    m_settings.setValue(DisplaySettings::advertLineCount.key, count);
    rebuildAdvertBlock();
    emit advertLineCountChanged(m_advertLineCount);
}

void ListModel::setAdvertFile(QString advertFile)
{
    qDebug() << "Setting advertFile to " << advertFile;
    m_advertFile = advertFile;
    m_settings.setValue(kAdvertFileKey, m_advertFile);
    emit advertFileChanged(m_advertFile);
    rebuildAdvertBlock();
}

void ListModel::setDisplayAdvert(bool display)
{
    m_displayAdvert = display;
    m_settings.setValue(DisplaySettings::displayAdvert.key, display);
    rebuildAdvertBlock();
    emit displayAdvertChanged(display);
}

void ListModel::checkStoredAdvertFile()
{
    // A picture deleted since the last run gives way to the built-in banner.
    const QString path = QUrl(m_advertFile).toLocalFile();
    if (!QFileInfo(path).isFile())
        setAdvertFile(QString());
}

void ListModel::rebuildAdvertBlock()
{
    beginResetModel();
    m_advertBlock.clear();
    if (m_displayAdvert && m_advertLineCount > 0) {
        // The banner is centred on its row, so it spans an odd number of rows.
        if (m_advertLineCount % 2 == 0)
            ++m_advertLineCount;
        const int half = m_advertLineCount / 2;
        m_advertBlock.reserve(m_advertLineCount + 1);
        m_advertBlock.append(DisplayRow::blank());
        for (int i = 0; i < half; ++i)
            m_advertBlock.append(DisplayRow::blank());
        m_advertBlock.append(DisplayRow::advert(m_advertLineCount, m_advertFile));
        for (int i = 0; i < half; ++i)
            m_advertBlock.append(DisplayRow::blank());
    }
    endResetModel();
}
