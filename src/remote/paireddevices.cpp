#include "paireddevices.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>
#include <array>

namespace {

const QString kKey = QStringLiteral("remoteDevices");
// A device's last sighting is written again only when it is this much newer
// than the stored one: the page asks twice a second.
constexpr qint64 kSeenWriteIntervalMs = 3600 * 1000;

// Equal lengths and bytes, in a time that depends only on the lengths.
bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

QByteArray randomHex(int bytes)
{
    std::array<quint32, 8> words{};
    const int count = (bytes + 3) / 4;
    QRandomGenerator::system()->fillRange(words.data(), count);
    return QByteArray(reinterpret_cast<const char *>(words.data()), bytes).toHex();
}

bool isHash(const QString &text)
{
    if (text.size() != 64)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
               (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
    });
}

} // namespace

PairedDevices::PairedDevices(const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
    const bool mended = load();
    if (removeUnused() > 0 || mended) {
        // Once, before the display shows anything: a list mended now is not
        // written again and again with each change of a setting.
        store();
        m_settings.sync();
    }
}

QByteArray PairedDevices::add(const QString &description, const QString &address)
{
    const QByteArray token = randomHex(kTokenBytes);
    Device device;
    device.id = QString::fromLatin1(randomHex(8));
    device.tokenHash = hashOf(token);
    device.description = description;
    device.address = address;
    device.lastSeen = m_clock.wallMs();
    m_devices.append(device);
    if (m_devices.size() > kMaxDevices) {
        const auto oldest = std::min_element(
            m_devices.begin(), m_devices.end(),
            [](const Device &a, const Device &b) { return a.lastSeen < b.lastSeen; });
        qWarning().noquote() << QStringLiteral(
                                    "Remote device forgotten to make room: %1, last seen from %2")
                                    .arg(oldest->description, oldest->address);
        m_devices.erase(oldest);
    }
    store();
    qDebug() << "Remote device paired";
    return token;
}

QString PairedDevices::use(const QByteArray &token, const QString &address)
{
    if (token.isEmpty())
        return {};
    const QByteArray hash = hashOf(token);
    int found = -1;
    // Every stored hash is compared, so the time says nothing of which one matched.
    for (int i = 0; i < m_devices.size(); ++i) {
        if (equalInConstantTime(hash, m_devices.at(i).tokenHash))
            found = i;
    }
    if (found < 0)
        return {};
    Device &device = m_devices[found];
    const qint64 now = m_clock.wallMs();
    if (now - device.lastSeen >= kUnusedLifetimeMs) {
        forgetUnused();
        return {};
    }
    const bool moved = device.address != address;
    const bool stale = now - device.lastSeen >= kSeenWriteIntervalMs;
    device.address = address;
    if (moved || stale) {
        device.lastSeen = now;
        store();
    }
    return device.id;
}

bool PairedDevices::forget(const QString &id)
{
    const auto it = std::find_if(m_devices.begin(), m_devices.end(),
                                 [&id](const Device &device) { return device.id == id; });
    if (it == m_devices.end())
        return false;
    m_devices.erase(it);
    store();
    qDebug() << "Remote device forgotten";
    return true;
}

void PairedDevices::forgetAll()
{
    if (m_devices.isEmpty())
        return;
    m_devices.clear();
    store();
    qDebug() << "Remote devices forgotten";
}

void PairedDevices::forgetUnused()
{
    if (removeUnused() > 0)
        store();
}

int PairedDevices::removeUnused()
{
    const qint64 now = m_clock.wallMs();
    const auto unused = [now](const Device &device) {
        return now - device.lastSeen >= kUnusedLifetimeMs;
    };
    const int before = m_devices.size();
    m_devices.erase(std::remove_if(m_devices.begin(), m_devices.end(), unused), m_devices.end());
    const int removed = before - m_devices.size();
    if (removed > 0)
        qDebug().noquote()
            << QStringLiteral("Remote devices unused for 30 days forgotten: %1").arg(removed);
    return removed;
}

QList<PairedDevices::Device> PairedDevices::devices() const
{
    QList<Device> sorted = m_devices;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Device &a, const Device &b) { return a.lastSeen > b.lastSeen; });
    return sorted;
}

QByteArray PairedDevices::hashOf(const QByteArray &token)
{
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex();
}

// Each device is one JSON object in the list. A bare hash is a device paired
// by an earlier version, which kept nothing else: it counts as seen now.
// Returns whether what is stored must be written again.
bool PairedDevices::load()
{
    const qint64 now = m_clock.wallMs();
    bool mended = false;
    int unreadable = 0;
    const QStringList entries = m_settings.value(kKey).toStringList();
    for (const QString &entry : entries) {
        Device device;
        if (isHash(entry)) {
            device.tokenHash = entry.toLatin1();
            device.description = QStringLiteral("Appareil appairé");
            device.lastSeen = now;
            mended = true;
        } else if (!readDevice(entry, &device)) {
            ++unreadable;
            continue;
        }
        // A sighting after now is the calendar set back since: it counts as
        // now, so the device is still forgotten once unused for long enough.
        if (device.lastSeen > now) {
            device.lastSeen = now;
            mended = true;
        }
        if (device.id.isEmpty()) {
            device.id = QString::fromLatin1(randomHex(8));
            mended = true;
        }
        m_devices.append(device);
    }
    if (unreadable > 0) {
        qWarning().noquote() << QStringLiteral("Remote devices: %1 stored entries that cannot be "
                                               "read dropped")
                                    .arg(unreadable);
        mended = true;
    }
    return keepMostRecent() || mended;
}

// The fields of a device as this version stores them (see store()), each
// checked: false for anything else.
bool PairedDevices::readDevice(const QString &entry, Device *device)
{
    const QJsonObject object = QJsonDocument::fromJson(entry.toUtf8()).object();
    const QString hash = object.value(QLatin1String("hash")).toString();
    const QJsonValue seen = object.value(QLatin1String("seen"));
    if (!isHash(hash) || !seen.isDouble())
        return false;
    // JSON numbers are doubles: only those that are a date a device can have
    // been seen on convert to milliseconds without overflow.
    const double seenMs = seen.toDouble();
    if (!(seenMs >= 0 && seenMs <= double(kLatestDateMs)))
        return false;
    device->tokenHash = hash.toLatin1();
    device->description = object.value(QLatin1String("device")).toString().left(40);
    device->address = object.value(QLatin1String("address")).toString().left(64);
    device->lastSeen = qint64(seenMs);
    device->id = object.value(QLatin1String("id")).toString().left(32);
    return true;
}

// A list longer than the kept one (a hand edit, a file of another program)
// is cut to the most recently seen devices.
bool PairedDevices::keepMostRecent()
{
    if (m_devices.size() <= kMaxDevices)
        return false;
    std::stable_sort(m_devices.begin(), m_devices.end(),
                     [](const Device &a, const Device &b) { return a.lastSeen > b.lastSeen; });
    const int forgotten = m_devices.size() - kMaxDevices;
    m_devices.erase(m_devices.begin() + kMaxDevices, m_devices.end());
    qWarning().noquote() << QStringLiteral("Remote devices beyond the %1 kept: the %2 least "
                                           "recently seen forgotten")
                                .arg(kMaxDevices)
                                .arg(forgotten);
    return true;
}

void PairedDevices::store()
{
    QStringList entries;
    for (const Device &device : qAsConst(m_devices)) {
        const QJsonObject object{
            {QStringLiteral("hash"), QString::fromLatin1(device.tokenHash)},
            {QStringLiteral("id"), device.id},
            {QStringLiteral("device"), device.description},
            {QStringLiteral("address"), device.address},
            {QStringLiteral("seen"), double(device.lastSeen)},
        };
        entries.append(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    }
    if (entries.isEmpty())
        m_settings.remove(kKey);
    else
        m_settings.setValue(kKey, entries);
    emit changed();
}
