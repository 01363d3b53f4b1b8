#pragma once

#include <QByteArray>
#include <QString>

// A short description of a browser for the operator ("Chrome, Android"),
// drawn only from names this program knows: the User-Agent header is the
// sender's own text, and nothing a device writes reaches the public screen.
namespace BrowserName {

QString describe(const QByteArray &userAgent);

} // namespace BrowserName
