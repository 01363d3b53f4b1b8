#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What a results server says about itself in one UDP datagram: where its
// document service listens. The text is comma-separated; only field 3 (the
// host) and field 5 (the TCP port) mean anything to us.
class Announcement
{
public:
    // Results servers send their announcements to this UDP port...
    static constexpr quint16 kPort = 5433;
    // ...and to this one, where a viewer listens when another program holds
    // the first.
    static constexpr quint16 kFallbackPort = 5434;

    // Anything with six or more fields whose field 5 reads as an integer is an
    // announcement; there is no keyword or checksum to test.
    static std::optional<Announcement> parse(const QByteArray &datagram);
    // A host that a datagram can carry: a comma would split its field and a
    // zero byte would end the text.
    static bool canAnnounce(const QString &host);

    // The datagram that announces this host and port, as the results server
    // writes it; `sender` fills a field that viewers do not read. The host
    // must pass canAnnounce().
    QByteArray toDatagram(const QString &sender) const;

    QString host;
    // Passed on as announced, even outside the range of TCP ports: the data
    // connection refuses such a port itself.
    int port = 0;
};
