#include "announcement.h"

#include <QStringList>

namespace {

constexpr int kMinimumFieldCount = 6;
constexpr int kHostField = 3;
constexpr int kPortField = 5;
constexpr QLatin1Char kFieldSeparator(',');

// The server writes C strings: whatever follows a zero byte is not text.
QString textBeforeZeroByte(const QByteArray &datagram)
{
    const int end = datagram.indexOf('\0');
    return QString::fromUtf8(end < 0 ? datagram : datagram.left(end));
}

} // namespace

std::optional<Announcement> Announcement::parse(const QByteArray &datagram)
{
    const QStringList fields = textBeforeZeroByte(datagram).split(kFieldSeparator);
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

bool Announcement::canAnnounce(const QString &host)
{
    return !host.contains(kFieldSeparator) && !host.contains(QChar(u'\0'));
}

QByteArray Announcement::toDatagram(const QString &sender) const
{
    Q_ASSERT(canAnnounce(host) && canAnnounce(sender));
    // Viewers read fields 3 and 5 only; the others hold a mark, the sender's
    // name, a 1 and an x, as the simulator has always sent them.
    const QStringList fields{QStringLiteral("KOLVEN"), sender,
                             QStringLiteral("1"),      host,
                             QStringLiteral("x"),      QString::number(port)};
    Q_ASSERT(fields.size() == kMinimumFieldCount && fields.at(kHostField) == host);
    return fields.join(kFieldSeparator).toUtf8();
}
