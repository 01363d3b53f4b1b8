/*
 * Relays the adapter's signals as signals of the probe, which its spies record in the probe's
 * thread, while requests travel the other way through the adapter's event queue.
 */
#include "adapterprobe.h"

#include "link/socketadapter.h"

AdapterProbe::AdapterProbe(SocketAdapter &adapter)
{
    // The spies are members, built before this body runs, so they record from the first relayed
    // signal.
    connect(&adapter, &SocketAdapter::connected, this, &AdapterProbe::connected);
    connect(&adapter, &SocketAdapter::disconnected, this, &AdapterProbe::disconnected);
    connect(&adapter, &SocketAdapter::incomingJsonDocument, this,
            &AdapterProbe::incomingJsonDocument);
    connect(&adapter, &SocketAdapter::closed, this, &AdapterProbe::closed);
}

void AdapterProbe::requestConnection(SocketAdapter &adapter, const QString &host, int port)
{
    // By name, so that Qt copies the arguments, as it does for a queued
    // signal.
    QMetaObject::invokeMethod(&adapter, "connectToServer", Qt::QueuedConnection,
                              Q_ARG(QString, host), Q_ARG(int, port));
}

void AdapterProbe::drain(SocketAdapter &adapter)
{
    // The empty call waits its turn behind the events already posted; made from the adapter's own
    // thread, it would deadlock.
    QMetaObject::invokeMethod(
        &adapter, [] {}, Qt::BlockingQueuedConnection);
}

QStringList AdapterProbe::disconnectedTexts() const
{
    QStringList texts;
    for (const QList<QVariant> &arguments : disconnectedSpy)
        texts.append(arguments.at(0).toString());
    return texts;
}

QList<QJsonDocument> AdapterProbe::documents() const
{
    QList<QJsonDocument> documents;
    for (const QList<QVariant> &arguments : documentSpy)
        documents.append(arguments.at(0).value<QJsonDocument>());
    return documents;
}
