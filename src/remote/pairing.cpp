/*
 * Carries a pairing request through its life: ask() stores it as Waiting, answer() marks it for
 * accept() or refuse(), and claim() hands the result to the device and drops it. m_requests stays
 * in order of asking, so "oldest" and "newest" are read from position alone. update() applies what
 * the clock has made due, picks the request to show and arms one timer for the next deadline,
 * which calls update() again. ask(), claim() and answer() run it before they act, so an expired
 * request no longer counts. m_askers holds each device's waits apart from its requests and
 * outlives them.
 */
#include "pairing.h"

#include "peerkey.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QRandomGenerator>

#include <algorithm>
#include <array>

namespace {

// Devices are remembered up to this many, so that a sender changing address
// at every request cannot grow the table.
constexpr int kMaxRememberedDevices = 4096;

// The wait after `level` steps beyond the limits.
qint64 backOff(qint64 base, int level)
{
    // The doubling stops once the ceiling is passed, so a high level cannot overflow. From a base
    // of 5000 ms, level 1 gives 10000, level 6 gives 320000, and level 7 reaches 640000, which is
    // cut to 600000.
    qint64 wait = base;
    for (int i = 0; i < level && wait < Pairing::kMaxBackOffMs; ++i)
        wait *= 2;
    return qMin(wait, Pairing::kMaxBackOffMs);
}

QByteArray hashOf(const QByteArray &ticket)
{
    return QCryptographicHash::hash(ticket, QCryptographicHash::Sha256);
}

QByteArray newTicket()
{
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char *>(words.data()), sizeof words).toHex();
}

QString newCode()
{
    // The bound is exclusive: numbers run from 0 to 999999, and 42 becomes "000042", so a code has
    // its six digits whatever the draw.
    const quint32 number = QRandomGenerator::system()->bounded(1000000u);
    return QStringLiteral("%1").arg(number, Pairing::kCodeDigits, 10, QLatin1Char('0'));
}

} // namespace

// The clock is held by reference and must outlive this object. m_nextDeadline is declared last in
// the class, so it is destroyed before the members its callback uses.
Pairing::Pairing(QObject *parent, const Clock &clock)
    : QObject(parent)
    , m_clock(clock)
    , m_devices(clock)
    , m_log(clock)
    , m_nextDeadline(clock, [this] { update(); })
{
    connect(&m_devices, &PairedDevices::changed, this, &Pairing::devicesChanged);
}

Pairing::Ask Pairing::ask(const QHostAddress &peer, const QString &device)
{
    update();
    const qint64 now = m_clock.nowMs();
    const QString key = PeerKey::of(peer);
    Ask result;
    Asker *asker = askerFor(key, now);
    if (!asker) {
        m_log.message(QStringLiteral("pairing devices"),
                      QStringLiteral("pairing request refused: too many devices asking"));
        return result;
    }
    // Set before the test below, so that a device that keeps asking too soon does not count as
    // quiet and get its plain limits back.
    asker->lastAsk = now;
    if (now < asker->nextAsk) {
        // Asking too soon makes the wait longer.
        asker->level = qMin(asker->level + 1, 30);
        // A device that first asks at 0 may ask again at 5000. If it asks at 2000, its level
        // becomes 1 and the time moves to max(5000, 2000 + 10000) = 12000, so it is told to wait
        // 10000 ms. A request it already has waiting stays as it was.
        asker->nextAsk = qMax(asker->nextAsk, now + backOff(kAskIntervalMs, asker->level));
        result.outcome = AskOutcome::TooSoon;
        result.retryInMs = asker->nextAsk - now;
        return result;
    }
    asker->asks = qMin(asker->asks + 1, 1 << 20);
    asker->nextAsk = now + backOff(kAskIntervalMs, asker->level);

    // A new request from the same device replaces its last one.
    m_requests.erase(std::remove_if(m_requests.begin(), m_requests.end(),
                                    [&key](const Request &r) {
                                        return r.key == key && r.state == Request::State::Waiting;
                                    }),
                     m_requests.end());
    // The device's own request has gone by now, so replacing one in a full table needs no victim:
    // 16 waiting have become 15.
    if (waitingCount() >= kMaxRequests && !makeRoom(*asker)) {
        m_log.message(
            QStringLiteral("pairing full"),
            QStringLiteral("pairing request refused: %1 requests already wait").arg(kMaxRequests));
        update();
        return result;
    }

    Request request;
    // Ids start at 1, which leaves 0 to mean "no request" in m_shownId, m_guardedId and
    // visibleId().
    request.id = m_nextId++;
    result.ticket = newTicket();
    request.ticketHash = hashOf(result.ticket);
    request.key = key;
    request.address = PeerKey::plain(peer).toString();
    request.device = device;
    request.code = uniqueCode();
    request.expiresAt = now + kRequestLifetimeMs;
    m_requests.append(request);
    result.outcome = AskOutcome::Waiting;
    result.code = request.code;

    // Unattended, the band shows the new request briefly, and not again soon.
    if (!m_operatorPresent && now >= m_nextUnattendedBand) {
        // m_shownId is set here because update() would keep an older request that still waits. A
        // band opened at 0 ends at 10000, and requests arriving before 60000 wait without one.
        m_bandUntil = now + kUnattendedBandMs;
        m_nextUnattendedBand = now + kUnattendedBandIntervalMs;
        m_shownId = request.id;
    }
    update();
    notify();
    return result;
}

Pairing::Claim Pairing::claim(const QByteArray &ticket, QByteArray *token)
{
    update();
    const QByteArray hash = hashOf(ticket);
    const auto it = std::find_if(m_requests.begin(), m_requests.end(),
                                 [&hash](const Request &r) { return r.ticketHash == hash; });
    if (ticket.isEmpty() || it == m_requests.end())
        return Claim::Unknown;
    switch (it->state) {
    case Request::State::Waiting:
        return Claim::Waiting;
    case Request::State::Refused:
        m_requests.erase(it);
        return Claim::Refused;
    case Request::State::Accepted:
        break;
    }
    // The device joins the table only now, when it collects, so a request accepted but left to
    // expire pairs nothing. Erasing the request afterwards makes the ticket good for one token.
    const QByteArray newToken = m_devices.add(it->device, it->address);
    if (token)
        *token = newToken;
    m_requests.erase(it);
    return Claim::Paired;
}

bool Pairing::accept(quint64 id)
{
    if (!answer(id, Request::State::Accepted))
        return false;
    qDebug() << "Remote pairing request accepted";
    return true;
}

bool Pairing::acceptCode(const QString &typed)
{
    update();
    // Spaces come out because shownCode() puts one in the code: "042 137" is compared as "042137".
    const QString code = QString(typed).remove(QLatin1Char(' '));
    if (code.size() != kCodeDigits)
        return false;
    for (const Request &request : qAsConst(m_requests)) {
        if (request.state == Request::State::Waiting && request.code == code)
            return accept(request.id);
    }
    return false;
}

bool Pairing::refuseShown(quint64 id)
{
    update();
    // The id says what the caller saw: if the band has moved on, or has shown this request for
    // less than 700 ms, the refusal is dropped.
    if (id == 0 || id != visibleId() || !shownSettled())
        return false;
    return refuse(id);
}

bool Pairing::refuse(quint64 id)
{
    const Request *request = find(id);
    // The key is copied first, since answer() may erase entries and leave the pointer stale.
    const QString key = request ? request->key : QString();
    if (!answer(id, Request::State::Refused))
        return false;
    // A refused device may not ask again soon, and later each time.
    const qint64 now = m_clock.nowMs();
    if (Asker *asker = askerFor(key, now)) {
        // The count is used before it grows: the first refusal costs 60 s, the second 120 s, and
        // the fifth 960 s, cut to 600.
        asker->nextAsk = now + backOff(kRefusedCoolDownMs, asker->refusals);
        asker->refusals = qMin(asker->refusals + 1, 30);
    }
    qDebug() << "Remote pairing request refused";
    return true;
}

Pairing::Asker *Pairing::askerFor(const QString &key, qint64 now)
{
    const auto found = m_askers.find(key);
    if (found != m_askers.end()) {
        // A device quiet for a while starts again from the plain limits.
        if (found->nextAsk <= now && now - found->lastAsk >= kAskerMemoryMs)
            *found = Asker{};
        return &found.value();
    }
    if (m_askers.size() >= kMaxRememberedDevices) {
        // Only devices whose wait is over and that have been quiet for ten minutes are dropped. If
        // there are none, the newcomer is turned away, as forgetting an active device would also
        // wipe its longer waits.
        for (auto it = m_askers.begin(); it != m_askers.end();)
            it = it->nextAsk <= now && now - it->lastAsk >= kAskerMemoryMs ? m_askers.erase(it)
                                                                           : std::next(it);
        if (m_askers.size() >= kMaxRememberedDevices)
            return nullptr;
    }
    return &m_askers.insert(key, Asker{}).value();
}

// The waiting request of the device that has asked most (the oldest among
// equals) gives its place, if that device has asked more than this one: a
// crowd that keeps asking cannot keep out a device that asks once.
bool Pairing::makeRoom(const Asker &asker)
{
    auto victim = m_requests.end();
    // Starting from the asker's own count, with a strict comparison, spares its equals. With
    // counts 1, 3, 3 waiting and an asker at 2, the first 3 goes; an asker at 3 gets no place.
    int most = asker.asks;
    for (auto it = m_requests.begin(); it != m_requests.end(); ++it) {
        if (it->state != Request::State::Waiting)
            continue;
        const int asks = m_askers.value(it->key).asks;
        if (asks > most) {
            victim = it;
            most = asks;
        }
    }
    if (victim == m_requests.end())
        return false;
    m_requests.erase(victim);
    return true;
}

// Answered requests wait for their device to collect the answer; the oldest
// go first when too many wait.
void Pairing::trimAnswered()
{
    int answered = 0;
    for (const Request &request : qAsConst(m_requests))
        answered += request.state != Request::State::Waiting;
    for (auto it = m_requests.begin(); answered > kMaxAnswered && it != m_requests.end();) {
        if (it->state == Request::State::Waiting) {
            ++it;
            continue;
        }
        it = m_requests.erase(it);
        --answered;
    }
}

bool Pairing::answer(quint64 id, Request::State state)
{
    update();
    // Looked up after update(), which may erase entries, and not used again after trimAnswered()
    // for the same reason.
    Request *request = find(id);
    if (!request || request->state != Request::State::Waiting)
        return false;
    request->state = state;
    // The new deadline replaces the old one, sooner or later: asked at 0, a request answered at 10
    // s lapses at 40 s, and one answered at 115 s lapses at 145 s rather than 120.
    request->expiresAt = m_clock.nowMs() + kAnswerLifetimeMs;
    trimAnswered();
    update();
    notify();
    return true;
}

QString Pairing::deviceOf(const QByteArray &token, const QHostAddress &peer)
{
    return m_devices.use(token, PeerKey::plain(peer).toString());
}

bool Pairing::forgetDevice(const QString &id)
{
    return m_devices.forget(id);
}

void Pairing::forgetAllDevices()
{
    m_devices.forgetAll();
}

QVariantList Pairing::deviceList() const
{
    QVariantList list;
    for (const PairedDevices::Device &device : m_devices.devices()) {
        list.append(QVariantMap{
            {QStringLiteral("id"), device.id},
            {QStringLiteral("device"), device.description},
            {QStringLiteral("address"), device.address},
            {QStringLiteral("lastSeen"), QDateTime::fromMSecsSinceEpoch(device.lastSeen)},
        });
    }
    return list;
}

QList<Pairing::Request> Pairing::waitingRequests() const
{
    QList<Request> waiting;
    for (const Request &request : m_requests) {
        if (request.state == Request::State::Waiting)
            waiting.append(request);
    }
    return waiting;
}

qint64 Pairing::expiresIn(const Request &request) const
{
    return qMax<qint64>(0, request.expiresAt - m_clock.nowMs());
}

QVariantMap Pairing::shownRequest() const
{
    const auto it = std::find_if(m_requests.begin(), m_requests.end(), [this](const Request &r) {
        return r.id == m_shownId && r.state == Request::State::Waiting;
    });
    // m_shownId may name a request while the band is hidden; it then stays chosen for when the
    // operator arrives.
    if (it == m_requests.end() || !(m_operatorPresent || m_clock.nowMs() < m_bandUntil))
        return {};
    return {{QStringLiteral("id"), it->id},
            {QStringLiteral("address"), it->address},
            {QStringLiteral("device"), it->device}};
}

bool Pairing::shownSettled() const
{
    return m_guardedId != 0 && m_guardedId == visibleId() &&
           m_clock.nowMs() - m_guardedSince >= kBandGuardMs;
}

quint64 Pairing::visibleId() const
{
    return shownRequest().value(QStringLiteral("id")).toULongLong();
}

// Unique among the waiting requests, so that the code typed at the display
// names one request only.
QString Pairing::uniqueCode() const
{
    for (;;) {
        const QString code = newCode();
        if (std::none_of(m_requests.begin(), m_requests.end(), [&code](const Request &r) {
                return r.state == Request::State::Waiting && r.code == code;
            }))
            return code;
    }
}

QString Pairing::shownCode(const QString &code)
{
    const int half = code.size() / 2;
    return code.left(half) + QLatin1Char(' ') + code.mid(half);
}

void Pairing::setOperatorPresent(bool present)
{
    if (m_operatorPresent == present)
        return;
    m_operatorPresent = present;
    // The operator who leaves has seen what was waiting.
    if (!present)
        m_bandUntil = 0;
    update();
    notify();
}

void Pairing::update()
{
    const qint64 now = m_clock.nowMs();
    const int before = m_requests.size();
    m_requests.erase(std::remove_if(m_requests.begin(), m_requests.end(),
                                    [now](const Request &r) { return r.expiresAt <= now; }),
                     m_requests.end());
    // The band keeps its request until it is answered or gone, so that the
    // request under the operator's eyes never changes as a key is pressed;
    // then the newest waiting one follows.
    const bool shownWaits =
        std::any_of(m_requests.begin(), m_requests.end(), [this](const Request &r) {
            return r.id == m_shownId && r.state == Request::State::Waiting;
        });
    if (!shownWaits) {
        m_shownId = 0;
        // There is no break: the last waiting request in the list is the newest.
        for (const Request &request : qAsConst(m_requests)) {
            if (request.state == Request::State::Waiting)
                m_shownId = request.id;
        }
    }
    m_log.flush();
    // The guard restarts when, and only when, the eye sees another request.
    const quint64 visible = visibleId();
    if (visible != m_guardedId) {
        m_guardedId = visible;
        m_guardedSince = now;
    }
    scheduleUpdate();
    if (m_requests.size() != before || shownRequest() != m_lastShown ||
        shownSettled() != m_lastSettled)
        notify();
}

void Pairing::notify()
{
    // Stored before the signal, so a slot that calls back into update() finds nothing new to
    // report.
    m_lastShown = shownRequest();
    m_lastSettled = shownSettled();
    emit requestsChanged();
}

Pairing::Request *Pairing::find(quint64 id)
{
    for (Request &request : m_requests) {
        if (request.id == id)
            return &request;
    }
    return nullptr;
}

void Pairing::scheduleUpdate()
{
    const qint64 now = m_clock.nowMs();
    // -1 stands for no deadline. With the clock at 1000, a band until 11000, a guard ending at
    // 1700 and a request expiring at 121000, the timer is set for 1700.
    qint64 next = m_bandUntil > now ? m_bandUntil : -1;
    const qint64 settles = m_guardedSince + kBandGuardMs;
    if (m_guardedId != 0 && settles > now)
        next = next < 0 ? settles : qMin(next, settles);
    for (const Request &request : qAsConst(m_requests))
        next = next < 0 ? request.expiresAt : qMin(next, request.expiresAt);
    if (next < 0)
        m_nextDeadline.stop();
    else
        m_nextDeadline.startAt(next * Clock::kNsPerMs);
}
