#pragma once

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// The file the settings store reads and writes, looked at before anything
// reads it.
//
// The display writes a few kilobytes there. A file far larger, or one that
// cannot be read, would hold the window back for seconds and fill the log
// with what it holds: it is set aside under a dated name, with one warning,
// and the display starts on its default settings.
//
// The file holds the paired devices' token hashes: it and its folder are
// readable by their owner only, created so, and made so again with a warning
// when found open to others.
class SettingsFile
{
public:
    static constexpr qint64 kMaxBytes = 1024 * 1024;

    // The settings store's file for this program, once the program's names
    // are set (ApplicationIdentity).
    static QString defaultPath();

    explicit SettingsFile(QString path);
    ~SettingsFile();
    SettingsFile(const SettingsFile &) = delete;
    SettingsFile &operator=(const SettingsFile &) = delete;

    // Everything above, once, before any settings object exists; `now` dates
    // a file set aside.
    void prepare(const QDateTime &now = QDateTime::currentDateTime());

    // Where the file was set aside; empty when it was not.
    QString setAsidePath() const { return m_setAsidePath; }

private:
    // Why the file at m_path cannot be used; empty when it can.
    QString unusableReason() const;
    void setAside(const QString &reason, const QDateTime &now);
    void makeFolderPrivate();
    void makeFilePrivate();
    void useStandInFolder();

    QString m_path;
    QString m_setAsidePath;
    // Holds the settings for this run when the file cannot be set aside.
    std::unique_ptr<QTemporaryDir> m_standIn;
};
