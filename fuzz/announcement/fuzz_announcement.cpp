// Feeds arbitrary datagrams to the announcement parser and checks that what
// it accepts is what a viewer may connect to: a host without comma or zero
// byte, found again at its place in the text, and announced again the same.
#include "link/announcement.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char *>(data), int(size));
    const std::optional<Announcement> announcement = Announcement::parse(datagram);
    if (!announcement)
        return 0;

    if (announcement->host.contains(QLatin1Char(',')) || announcement->host.contains(QChar(u'\0')))
        std::abort();
    const QByteArray text =
        datagram.left(datagram.indexOf('\0') < 0 ? datagram.size() : datagram.indexOf('\0'));
    const QStringList fields = QString::fromUtf8(text).split(QLatin1Char(','));
    if (fields.size() < 6 || fields.at(3) != announcement->host)
        std::abort();

    // What a sender writes for this host and port reads back the same.
    const std::optional<Announcement> again =
        Announcement::parse(announcement->toDatagram(QStringLiteral("fuzz")));
    if (!again || again->host != announcement->host || again->port != announcement->port)
        std::abort();
    return 0;
}
