#pragma once

#include <QJsonDocument>
#include <QObject>
#include <QSignalSpy>
#include <QString>

class SocketAdapter;

// Brings the adapter's signals over to the test's thread, queued as they are
// in the program, so that the spies are only ever touched by one thread.
class AdapterProbe : public QObject
{
    Q_OBJECT

public:
    explicit AdapterProbe(SocketAdapter &adapter);

    // Asks for a connection the way the listener does, through the adapter's
    // event queue.
    static void requestConnection(SocketAdapter &adapter, const QString &host, int port);
    // Returns once the adapter's thread has handled everything queued to it
    // before this call.
    static void drain(SocketAdapter &adapter);

    QSignalSpy connectedSpy{this, &AdapterProbe::connected};
    QSignalSpy disconnectedSpy{this, &AdapterProbe::disconnected};
    QSignalSpy documentSpy{this, &AdapterProbe::incomingJsonDocument};
    QSignalSpy closedSpy{this, &AdapterProbe::closed};

    // The texts of the disconnected signals so far.
    QStringList disconnectedTexts() const;
    QList<QJsonDocument> documents() const;

signals:
    void connected();
    void disconnected(QString error);
    void incomingJsonDocument(QJsonDocument jsonDoc);
    void closed();
};
