#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The documents kolven-feed plays, read and checked before it starts: a file
// that is not valid JSON would only show up as a parsing error on the viewer.
class DocumentPlaylist
{
public:
    struct Document
    {
        QString name;
        QByteArray bytes;
    };

    // Files are taken as given, folders contribute their *.json files in name
    // order. False, with errorText() set, at the first file that cannot be
    // read or does not parse.
    bool load(const QStringList &paths);

    const QList<Document> &documents() const { return m_documents; }
    QString errorText() const { return m_error; }

private:
    bool loadFolder(const QString &path);
    bool loadFile(const QString &path);
    bool fail(const QString &text);

    QList<Document> m_documents;
    QString m_error;
};
