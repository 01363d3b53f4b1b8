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
    // Anything with six or more fields whose field 5 reads as an integer is an
    // announcement; there is no keyword or checksum to test.
    static std::optional<Announcement> parse(const QByteArray &datagram);

    QString host;
    // Passed on as announced, even outside the range of TCP ports: the data
    // connection refuses such a port itself.
    int port = 0;
};
