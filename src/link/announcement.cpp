#include "announcement.h"

#include <QStringList>

namespace {

constexpr int kMinimumFieldCount = 6;
constexpr int kHostField = 3;
constexpr int kPortField = 5;

// The server writes C strings: whatever follows a zero byte is not text.
QString textBeforeZeroByte(const QByteArray &datagram)
{
    const int end = datagram.indexOf('\0');
    return QString::fromUtf8(end < 0 ? datagram : datagram.left(end));
}

} // namespace

std::optional<Announcement> Announcement::parse(const QByteArray &datagram)
{
    const QStringList fields = textBeforeZeroByte(datagram).split(QLatin1Char(','));
    if (fields.size() < kMinimumFieldCount)
        return std::nullopt;

    bool isInteger = false;
    const int port = fields.at(kPortField).trimmed().toInt(&isInteger, 10);
    if (!isInteger)
        return std::nullopt;

    Announcement announcement;
    announcement.host = fields.at(kHostField);
    announcement.port = port;
    return announcement;
}
