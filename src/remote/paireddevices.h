#pragma once

#include "clock/clock.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSettings>
#include <QString>

// The devices paired with the remote page. Each holds a random token; only a
// hash of it is kept, in the settings, with what the operator needs to tell
// the devices apart: a description of the browser, the address it was last
// seen from and when. A device unused for 30 days is forgotten, and past 50
// devices the least recently used one is.
class PairedDevices : public QObject
{
    Q_OBJECT

public:
    struct Device
    {
        // Names the device in requests to forget it; says nothing of its token.
        QString id;
        QByteArray tokenHash;
        QString description;
        QString address;
        qint64 lastSeen = 0;
    };

    static constexpr int kMaxDevices = 50;
    static constexpr qint64 kUnusedLifetimeMs = 30LL * 24 * 3600 * 1000;
    static constexpr int kTokenBytes = 32;
    // No device is seen after this date (the year 9999): a stored date past it
    // is not one.
    static constexpr qint64 kLatestDateMs = 253402300799999LL;

    // Dates are the clock's calendar: tests age devices with a clock of their
    // own.
    explicit PairedDevices(const Clock &clock = Clock::machine(), QObject *parent = nullptr);

    // Pairs a new device; returns its token, in hexadecimal.
    QByteArray add(const QString &description, const QString &address);
    // The id of the device holding `token`, or an empty string. The device
    // is noted as seen now, from `address`.
    QString use(const QByteArray &token, const QString &address);
    bool forget(const QString &id);
    void forgetAll();
    // Forgets every device unused for too long.
    void forgetUnused();

    // The most recently seen first.
    QList<Device> devices() const;
    int count() const { return int(m_devices.size()); }

signals:
    void changed();

private:
    static QByteArray hashOf(const QByteArray &token);
    static bool readDevice(const QString &entry, Device *device);
    bool load();
    bool keepMostRecent();
    int removeUnused();
    void store();

    const Clock &m_clock;
    QSettings m_settings;
    QList<Device> m_devices;
};
