/*
 * Sets the application's identity and the per-user paths of both QSettings formats; destruction
 * removes the folder but leaves the paths and the environment variable as set.
 */
#include "isolatedsettings.h"

#include "app/applicationidentity.h"

#include <QCoreApplication>
#include <QSettings>

IsolatedSettings::IsolatedSettings()
{
    ApplicationIdentity::apply();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    // Child processes (the real program) read the same folder.
    qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
}

IsolatedSettings::~IsolatedSettings() = default;

void IsolatedSettings::clear()
{
    QSettings settings;
    settings.clear();
    // Writes the emptied store out at once, for readers in other processes.
    settings.sync();
}
