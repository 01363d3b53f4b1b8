#pragma once

#include <QByteArray>
#include <QString>

// Whether the Host header of a request names this display: an IP literal,
// `localhost`, the machine's host name, that name under `.local`, or the
// machine's fully qualified name. Any other name is a page elsewhere whose
// name was pointed at this machine, and is refused.
namespace HostCheck {

bool isOwnHost(const QByteArray &host, const QString &hostName, const QString &domainName);
// With this machine's names.
bool isOwnHost(const QByteArray &host);

} // namespace HostCheck
