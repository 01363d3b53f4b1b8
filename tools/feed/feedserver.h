#pragma once

#include "documentplaylist.h"
#include "feedoptions.h"

#include <QList>
#include <QTcpServer>
#include <QTimer>
#include <QUdpSocket>

class QTcpSocket;

// Plays the results server for viewers: hands the current document to every
// viewer that connects and each new one to all of them, and announces its
// document service by UDP. Prints one line per event, for people and scripts.
class FeedServer : public QObject
{
    Q_OBJECT

public:
    FeedServer(const QList<DocumentPlaylist::Document> &documents, const FeedOptions &options);

    // False, with the reason in *error, when the document service cannot
    // listen.
    bool start(QString *error);
    quint16 port() const { return m_server.serverPort(); }
    // Closes every viewer's connection.
    void stop();

private:
    void acceptViewers();
    void forgetViewer(QTcpSocket *viewer);
    void sendCurrentDocument(QTcpSocket *viewer);
    void playNextDocument();
    void announce();
    static QString describe(const QTcpSocket *viewer);

    QList<DocumentPlaylist::Document> m_documents;
    FeedOptions m_options;
    int m_current = 0;
    QTcpServer m_server;
    QList<QTcpSocket *> m_viewers;
    QUdpSocket m_announcer;
    QTimer m_playTimer;
    QTimer m_announceTimer;
};
