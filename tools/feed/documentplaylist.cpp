/*
 * Reads every document into memory as raw bytes under its file name, with load() sending folders
 * through loadFolder() and single files straight to loadFile(), and the first failure leaving its
 * text through fail().
 */
#include "documentplaylist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

bool DocumentPlaylist::load(const QStringList &paths)
{
    m_documents.clear();
    m_error.clear();
    for (const QString &path : paths) {
        // A path that does not exist is no folder either, so it fails in loadFile() with the
        // reason from opening it.
        const bool loaded = QFileInfo(path).isDir() ? loadFolder(path) : loadFile(path);
        if (!loaded)
            return false;
    }
    // Reached only with no path at all: an empty folder has already failed.
    if (m_documents.isEmpty())
        return fail(QStringLiteral("no document to play"));
    return true;
}

bool DocumentPlaylist::loadFolder(const QString &path)
{
    const QDir folder(path);
    const QStringList names =
        folder.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Readable, QDir::Name);
    if (names.isEmpty())
        return fail(QStringLiteral("%1: no .json file in this folder").arg(path));
    for (const QString &name : names) {
        if (!loadFile(folder.filePath(name)))
            return false;
    }
    return true;
}

bool DocumentPlaylist::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();

    QJsonParseError error;
    // The parsed result is dropped: parsing is only a check, and the bytes are kept exactly as
    // read.
    QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        return fail(QStringLiteral("%1: not valid JSON at offset %2: %3")
                        .arg(path, QString::number(error.offset), error.errorString()));
    }
    m_documents.append({QFileInfo(path).fileName(), bytes});
    return true;
}

bool DocumentPlaylist::fail(const QString &text)
{
    m_error = text;
    return false;
}
