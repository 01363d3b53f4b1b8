#pragma once

#include <QObject>
#include <QSet>
#include <QString>

// Stands between the discovery of results servers and the data connection.
// Unpinned, it passes every announcement on. Pinned to a host, it passes on
// only the announcements naming that host: another machine on the hall
// network announcing itself cannot take the screen over.
class ServerPin : public QObject
{
    Q_OBJECT

public:
    // Longer than any host name: longer announced hosts are logged cut.
    static constexpr int kMaxHostLength = 255;
    // Distinct ignored hosts that are logged; a flood of forged announcements
    // neither grows the memory nor the log past it.
    static constexpr int kMaxLoggedHosts = 64;

    explicit ServerPin(QObject *parent = nullptr);

    QString pinnedHost() const { return m_pinnedHost; }

signals:
    void hello(QString host, int port);

public slots:
    // An empty host unpins.
    void setPinnedHost(QString host);
    void announced(QString host, int port);

private:
    void logIgnored(const QString &host);

    QString m_pinnedHost;
    QSet<QString> m_loggedHosts;
};
