#pragma once

#include <QString>
#include <QTemporaryDir>

// Points the per-user settings store at a fresh temporary folder and names the
// application as the program does, so that tests never touch the user's own
// settings. Create one before any settings object.
class IsolatedSettings
{
public:
    IsolatedSettings();
    ~IsolatedSettings();

    QString path() const { return m_dir.path(); }
    // Removes every stored key.
    void clear();

private:
    QTemporaryDir m_dir;
};
