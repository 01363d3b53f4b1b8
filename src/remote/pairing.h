#pragma once

#include <QByteArray>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

// Who may steer the display from the remote page. A device asks for a code;
// the display shows a six-digit code for two minutes; the device that types
// it back receives a random token. Only a hash of each token is kept, in the
// settings, so that a paired device stays paired across restarts while the
// stored settings never hold anything a device could present.
class Pairing : public QObject
{
    Q_OBJECT
    // The code the display shows; empty when none is being shown.
    Q_PROPERTY(QString code READ code NOTIFY codeChanged)
    Q_PROPERTY(int pairedDeviceCount READ pairedDeviceCount NOTIFY pairedDeviceCountChanged)

public:
    // Milliseconds of a monotonic clock; injectable so that tests can let
    // codes expire and blocks end without waiting.
    using Clock = std::function<qint64()>;

    enum class CodeRequest { Shown, Blocked };
    enum class Attempt { Paired, Wrong, NoCode, Blocked };

    static constexpr qint64 kCodeLifetimeMs = 120 * 1000;
    static constexpr int kMaxWrongCodes = 5;
    static constexpr qint64 kBlockMs = 60 * 1000;
    static constexpr int kTokenBytes = 32;
    // The oldest pairing is forgotten past this many, so the settings stay small.
    static constexpr int kMaxPairedDevices = 50;

    explicit Pairing(QObject *parent = nullptr, Clock clock = {});

    QString code() const { return m_code; }
    int pairedDeviceCount() const { return int(m_tokenHashes.size()); }

    // Shows a code, or keeps the one already shown, whose time keeps running.
    CodeRequest requestCode();
    // On success `token` receives the new device's token, in hexadecimal.
    Attempt tryCode(const QString &code, QByteArray *token);
    bool isPaired(const QByteArray &token) const;
    // Milliseconds until pairing is possible again; 0 when it is.
    qint64 blockedFor() const;

public slots:
    void forgetAllDevices();

signals:
    void codeChanged(QString code);
    void pairedDeviceCountChanged(int count);

private:
    static QByteArray hashOf(const QByteArray &token);
    void showCode(const QString &code);
    bool codeExpired() const;
    void storeHashes();

    Clock m_clock;
    QSettings m_settings;
    QString m_code;
    qint64 m_codeShownAt = 0;
    int m_wrongCodes = 0;
    qint64 m_blockedUntil = 0;
    QStringList m_tokenHashes;
    QTimer m_expiry;
};
