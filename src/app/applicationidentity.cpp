/*
 * Sets the names and version as static QCoreApplication properties, which a default-constructed
 * QSettings reads to find its file; the version text is fixed at compile time.
 */
#include "applicationidentity.h"

#include "version.h"

#include <QCoreApplication>

void ApplicationIdentity::apply()
{
    QCoreApplication::setOrganizationName(QStringLiteral("KOLVEN"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("kolven.fr"));
    QCoreApplication::setApplicationName(QStringLiteral("KOLVENViewer"));
    QCoreApplication::setApplicationVersion(version());
}

QString ApplicationIdentity::version()
{
    return QStringLiteral(KOLVEN_VERSION);
}
