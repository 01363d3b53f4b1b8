#include "pairing.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <array>

namespace {

const QString kTokenHashesKey = QStringLiteral("remoteDevices");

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

qint64 monotonicMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

bool isSixDigits(const QString &code)
{
    if (code.size() != 6)
        return false;
    for (const QChar c : code) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

Pairing::Pairing(QObject *parent, Clock clock)
    : QObject(parent)
    , m_clock(clock ? std::move(clock) : Clock(&monotonicMs))
{
    for (const QString &hash : m_settings.value(kTokenHashesKey).toStringList()) {
        if (hash.size() == 64)
            m_tokenHashes.append(hash);
    }
    m_expiry.setSingleShot(true);
    connect(&m_expiry, &QTimer::timeout, this, [this] { showCode(QString()); });
}

Pairing::CodeRequest Pairing::requestCode()
{
    if (blockedFor() > 0)
        return CodeRequest::Blocked;
    if (!m_code.isEmpty() && !codeExpired())
        return CodeRequest::Shown;
    const quint32 number = QRandomGenerator::system()->bounded(1000000u);
    m_codeShownAt = m_clock();
    showCode(QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0')));
    m_expiry.start(int(kCodeLifetimeMs));
    qDebug() << "Remote pairing code shown";
    return CodeRequest::Shown;
}

Pairing::Attempt Pairing::tryCode(const QString &code, QByteArray *token)
{
    if (blockedFor() > 0)
        return Attempt::Blocked;
    if (m_code.isEmpty() || codeExpired()) {
        showCode(QString());
        return Attempt::NoCode;
    }
    if (!isSixDigits(code) || !equalInConstantTime(code.toLatin1(), m_code.toLatin1())) {
        if (++m_wrongCodes >= kMaxWrongCodes) {
            // A guesser loses the code as well: the next one is new.
            m_wrongCodes = 0;
            m_blockedUntil = m_clock() + kBlockMs;
            showCode(QString());
            qWarning() << "Remote pairing blocked for a minute after" << kMaxWrongCodes
                       << "wrong codes";
        }
        return Attempt::Wrong;
    }

    m_wrongCodes = 0;
    showCode(QString());
    std::array<quint32, kTokenBytes / sizeof(quint32)> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray raw(reinterpret_cast<const char *>(words.data()), kTokenBytes);
    const QByteArray hex = raw.toHex();
    m_tokenHashes.append(QString::fromLatin1(hashOf(hex)));
    while (m_tokenHashes.size() > kMaxPairedDevices)
        m_tokenHashes.removeFirst();
    storeHashes();
    qDebug() << "Remote device paired";
    if (token)
        *token = hex;
    return Attempt::Paired;
}

bool Pairing::isPaired(const QByteArray &token) const
{
    if (token.isEmpty())
        return false;
    const QByteArray hash = hashOf(token);
    bool found = false;
    // Every stored hash is compared, so the time says nothing of which one matched.
    for (const QString &stored : m_tokenHashes)
        found |= equalInConstantTime(hash, stored.toLatin1());
    return found;
}

qint64 Pairing::blockedFor() const
{
    return qMax<qint64>(0, m_blockedUntil - m_clock());
}

void Pairing::forgetAllDevices()
{
    if (m_tokenHashes.isEmpty())
        return;
    m_tokenHashes.clear();
    storeHashes();
    qDebug() << "Remote devices forgotten";
}

QByteArray Pairing::hashOf(const QByteArray &token)
{
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex();
}

void Pairing::showCode(const QString &code)
{
    if (code.isEmpty())
        m_expiry.stop();
    if (m_code == code)
        return;
    m_code = code;
    emit codeChanged(m_code);
}

bool Pairing::codeExpired() const
{
    return m_clock() - m_codeShownAt >= kCodeLifetimeMs;
}

void Pairing::storeHashes()
{
    if (m_tokenHashes.isEmpty())
        m_settings.remove(kTokenHashesKey);
    else
        m_settings.setValue(kTokenHashesKey, m_tokenHashes);
    emit pairedDeviceCountChanged(pairedDeviceCount());
}
