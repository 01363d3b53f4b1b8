/*
 * Lowers the Host header, splits off its port and compares the remaining name with the accepted
 * forms. A header that does not fit the pattern is refused before any comparison.
 */
#include "hostcheck.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QRegularExpression>

namespace HostCheck {

namespace {

// "name", "name:port", "[v6]" or "[v6]:port", the port digits only.
bool split(const QString &host, QString *name)
{
    // Only lower case is matched, so the caller lowers the header first. The brackets stay in the
    // captured name and mark it as IPv6.
    static const QRegularExpression form(
        QStringLiteral("^(\\[[0-9a-f:.]+\\]|[a-z0-9.-]+)(:[0-9]{1,5})?$"));
    const QRegularExpressionMatch match = form.match(host);
    if (!match.hasMatch())
        return false;
    *name = match.captured(1);
    return true;
}

bool isIpLiteral(const QString &name)
{
    if (name.startsWith(QLatin1Char('[')))
        return QHostAddress(name.mid(1, name.size() - 2)).protocol() ==
               QAbstractSocket::IPv6Protocol;
    static const QRegularExpression dotted(
        QStringLiteral("^[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}$"));
    return dotted.match(name).hasMatch() &&
           QHostAddress(name).protocol() == QAbstractSocket::IPv4Protocol;
}

} // namespace

bool isOwnHost(const QByteArray &host, const QString &hostName, const QString &domainName)
{
    QString name;
    if (!split(QString::fromLatin1(host).toLower(), &name))
        return false;
    if (isIpLiteral(name) || name == QLatin1String("localhost"))
        return true;
    const QString own = hostName.toLower();
    // An empty host name would otherwise let ".local" through.
    if (own.isEmpty())
        return false;
    if (name == own || name == own + QLatin1String(".local"))
        return true;
    const QString domain = domainName.toLower();
    // Without the test for an empty domain, the host name with a bare dot after it would match.
    return !domain.isEmpty() && name == own + QLatin1Char('.') + domain;
}

bool isOwnHost(const QByteArray &host)
{
    // Read once: finding the domain reads the resolver's configuration.
    static const QString hostName = QHostInfo::localHostName();
    static const QString domainName = QHostInfo::localDomainName();
    return isOwnHost(host, hostName, domainName);
}

} // namespace HostCheck
