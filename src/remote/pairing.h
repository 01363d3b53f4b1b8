#pragma once

#include "clock/clock.h"
#include "clock/clocktimer.h"
#include "logthrottle.h"
#include "paireddevices.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// Who may steer the display from the remote page. A device asks to pair and
// shows a short code; the display shows the request (the device's address, a
// description of its browser, the same code). The operator proves which
// device is theirs: at the display they type the code their phone shows,
// which accepts that request and no other; a device already paired lists the
// waiting requests with their codes and may accept one of them. The asking
// device then collects its token with the secret ticket it was given.
// Refused, replaced or unanswered for two minutes, a request gives nothing.
//
// Nothing an unpaired device does may hold the public screen: the band shows
// a new request for a few seconds at most once a minute unless the operator
// is at the display (the panel is open). Nor may a crowd hold the table of
// waiting requests: each device (an IPv4 address or an IPv6 /64) has one
// request at most; a device that asks too soon, or was refused, waits longer
// each time; and when the table is full, a device that has asked less takes
// the place of one that has asked more.
//
// A pure function of the calls and an injected clock, whose timer makes the
// deadlines take effect on their own.
class Pairing : public QObject
{
    Q_OBJECT
    // The request the band shows: id, address, device, or empty when the
    // band is hidden. Never its code: the operator types the one their phone
    // shows.
    Q_PROPERTY(QVariantMap shownRequest READ shownRequest NOTIFY requestsChanged)
    // False for a moment after the band starts showing a request, so that a
    // key meant for what was there before cannot refuse it.
    Q_PROPERTY(bool shownSettled READ shownSettled NOTIFY requestsChanged)
    // Requests waiting for an answer, the shown one included.
    Q_PROPERTY(int waitingCount READ waitingCount NOTIFY requestsChanged)
    // True while the operator's panel is open: the band then shows every
    // waiting request, one after another, for as long as it waits.
    Q_PROPERTY(
        bool operatorPresent READ operatorPresent WRITE setOperatorPresent NOTIFY requestsChanged)
    // The paired devices, most recently seen first: id, device, address,
    // lastSeen (a date).
    Q_PROPERTY(QVariantList devices READ deviceList NOTIFY devicesChanged)
    Q_PROPERTY(int pairedDeviceCount READ pairedDeviceCount NOTIFY devicesChanged)

public:
    struct Request
    {
        enum class State { Waiting, Accepted, Refused };
        quint64 id = 0;
        QByteArray ticketHash;
        QString key;
        QString address;
        QString device;
        QString code;
        qint64 expiresAt = 0;
        State state = State::Waiting;
    };

    enum class AskOutcome { Waiting, TooSoon, Full };
    struct Ask
    {
        AskOutcome outcome = AskOutcome::Full;
        // For a waiting request: the secret that collects the token, and the
        // code both screens show.
        QByteArray ticket;
        QString code;
        // For one refused as too soon: when to ask again.
        qint64 retryInMs = 0;
    };
    enum class Claim { Waiting, Paired, Refused, Unknown };

    static constexpr qint64 kRequestLifetimeMs = 120 * 1000;
    // After an answer the asking device has this long to collect it.
    static constexpr qint64 kAnswerLifetimeMs = 30 * 1000;
    // The wait before a device may ask again, doubled each time it asks too
    // soon, up to kMaxBackOffMs; after a refusal the cool-down, doubled at
    // each refusal. A device quiet for kAskerMemoryMs starts afresh.
    static constexpr qint64 kAskIntervalMs = 5 * 1000;
    static constexpr qint64 kRefusedCoolDownMs = 60 * 1000;
    static constexpr qint64 kMaxBackOffMs = 10 * 60 * 1000;
    static constexpr qint64 kAskerMemoryMs = 10 * 60 * 1000;
    // Waiting requests at most; answered ones wait for their device apart.
    static constexpr int kMaxRequests = 16;
    static constexpr int kMaxAnswered = 64;
    // The code as both screens show it: two groups of three digits are
    // easier to compare.
    static QString shownCode(const QString &code);
    // How long a new request may show on the screen with nobody at the
    // display, and how often.
    static constexpr qint64 kUnattendedBandMs = 10 * 1000;
    static constexpr qint64 kUnattendedBandIntervalMs = 60 * 1000;
    // How long the band must show one request before the display's keys
    // answer it. Only a change of the request shown restarts it.
    static constexpr qint64 kBandGuardMs = 700;
    static constexpr int kCodeDigits = 6;

    // The clock times the requests and dates the paired devices.
    explicit Pairing(QObject *parent = nullptr, const Clock &clock = Clock::machine());

    Ask ask(const QHostAddress &peer, const QString &device);
    // On Paired, `token` receives the device's token, in hexadecimal.
    Claim claim(const QByteArray &ticket, QByteArray *token);
    // The operator's answer from a paired device, whose page shows each
    // request with its code.
    Q_INVOKABLE bool accept(quint64 id);
    Q_INVOKABLE bool refuse(quint64 id);
    // The operator's answers at the display: the code typed (spaces allowed)
    // accepts the waiting request that has it, whichever the band shows;
    // a refusal goes to the request on the band, once it has settled.
    Q_INVOKABLE bool acceptCode(const QString &typed);
    Q_INVOKABLE bool refuseShown(quint64 id);

    // The id of the paired device holding `token`, or an empty string.
    QString deviceOf(const QByteArray &token, const QHostAddress &peer);
    Q_INVOKABLE bool forgetDevice(const QString &id);
    PairedDevices &pairedDevices() { return m_devices; }
    int pairedDeviceCount() const { return m_devices.count(); }
    QVariantList deviceList() const;

    // Waiting requests, the oldest first.
    QList<Request> waitingRequests() const;
    int waitingCount() const { return waitingRequests().size(); }
    qint64 expiresIn(const Request &request) const;
    QVariantMap shownRequest() const;
    bool shownSettled() const;
    bool operatorPresent() const { return m_operatorPresent; }
    void setOperatorPresent(bool present);

public slots:
    void forgetAllDevices();

signals:
    void requestsChanged();
    void devicesChanged();

private:
    // Lets the clock's deadlines take effect: expired requests go, the band
    // ends.
    void update();
    struct Asker
    {
        // The earliest time it may ask again.
        qint64 nextAsk = 0;
        qint64 lastAsk = 0;
        // Times it asked too soon, was refused, asked within the limits.
        int level = 0;
        int refusals = 0;
        int asks = 0;
    };
    Request *find(quint64 id);
    Asker *askerFor(const QString &key, qint64 now);
    // Makes room for a request of `asker`, if a device that has asked more
    // holds a place.
    bool makeRoom(const Asker &asker);
    void trimAnswered();
    bool answer(quint64 id, Request::State state);
    void scheduleUpdate();
    void notify();
    quint64 visibleId() const;
    QString uniqueCode() const;

    const Clock &m_clock;
    PairedDevices m_devices;
    QList<Request> m_requests;
    // Per device key: its limits.
    QHash<QString, Asker> m_askers;
    LogThrottle m_log;
    quint64 m_nextId = 1;
    bool m_operatorPresent = false;
    qint64 m_bandUntil = 0;
    quint64 m_shownId = 0;
    // What the band showed at the last notification.
    QVariantMap m_lastShown;
    bool m_lastSettled = false;
    // The request the band shows to the eye, and since when.
    quint64 m_guardedId = 0;
    qint64 m_guardedSince = 0;
    qint64 m_nextUnattendedBand = 0;
    ClockTimer m_nextDeadline;
};
