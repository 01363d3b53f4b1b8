#pragma once

#include <QJsonDocument>
#include <QObject>
#include <QTimer>

#include <mutex>
#include <optional>

class SocketAdapter;

// Hands documents from the thread that reads them to the thread that shows
// them, keeping only the newest one waiting. Each document replaces the whole
// picture, so one that a newer document overtakes before the receiving thread
// got to it would only be shown to be replaced at once: it is dropped and
// counted instead, and the count is logged at most once a second. However fast
// documents arrive, at most one waits.
class DocumentMailbox : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDropLogIntervalMs = 1000;

    explicit DocumentMailbox(QObject *parent = nullptr);

    // Takes every document of the adapter, in the adapter's thread.
    void attach(SocketAdapter &adapter);
    // Safe from any thread.
    void post(const QJsonDocument &document);

signals:
    // Emitted in the mailbox's own thread.
    void delivered(QJsonDocument document);

private:
    void deliver();
    void logDropped();

    std::mutex m_mutex;
    std::optional<QJsonDocument> m_waiting;
    qint64 m_droppedSinceLog = 0;
    QTimer m_dropLogTimer;
};
