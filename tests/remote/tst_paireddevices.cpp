#include "isolatedsettings.h"
#include "logcapture.h"
#include "testclock.h"

#include "remote/paireddevices.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSettings>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

const QString kKey = QStringLiteral("remoteDevices");

QString hashOf(const QByteArray &token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex());
}

// A device as the settings file holds it; `seen` is the stored JSON text.
QString entry(const QString &hash, const QByteArray &seen, const QString &id = "a1")
{
    return QStringLiteral("{\"hash\":\"%1\",\"id\":\"%2\",\"device\":\"Chrome, Android\","
                          "\"address\":\"10.0.0.1\",\"seen\":%3}")
        .arg(hash, id, QString::fromLatin1(seen));
}

QByteArray settingsFileText()
{
    QFile file(QSettings().fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The paired devices as the settings file holds them: every stored value
// checked before use, the list kept short on disk, and no token ever stored.
class TestPairedDevices : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storedEntriesAreCheckedBeforeUse_data();
    void storedEntriesAreCheckedBeforeUse();
    void longStoredListIsCutOnDiskAtStart();
    void onlyTokenHashesAreStored();

private:
    std::unique_ptr<IsolatedSettings> m_settings;
    std::unique_ptr<TestClock> m_clock;
};

void TestPairedDevices::init()
{
    m_settings = std::make_unique<IsolatedSettings>();
    m_clock = std::make_unique<TestClock>();
}

void TestPairedDevices::cleanup()
{
    m_clock.reset();
    m_settings.reset();
}

void TestPairedDevices::storedEntriesAreCheckedBeforeUse_data()
{
    QTest::addColumn<QString>("stored");
    // -1: dropped; otherwise the device's last sighting, in ms before now.
    QTest::addColumn<qint64>("seenAgo");

    const QString hash = hashOf("token");
    const QByteArray now = QByteArray::number(TestClock::kStartWallMs);
    QTest::newRow("seen an hour ago")
        << entry(hash, QByteArray::number(TestClock::kStartWallMs - 3600000)) << qint64(3600000);
    // Numbers no date converts from without overflow, and those that are no
    // date at all.
    QTest::newRow("seen -1e300") << entry(hash, "-1e300") << qint64(-1);
    QTest::newRow("seen 1e300") << entry(hash, "1e300") << qint64(-1);
    QTest::newRow("seen past 64 bits") << entry(hash, "9223372036854775808") << qint64(-1);
    QTest::newRow("seen -1") << entry(hash, "-1") << qint64(-1);
    QTest::newRow("seen past the year 9999") << entry(hash, "253402300800000") << qint64(-1);
    QTest::newRow("seen as text") << entry(hash, "\"yesterday\"") << qint64(-1);
    QTest::newRow("seen missing") << QStringLiteral("{\"hash\":\"%1\",\"id\":\"a1\"}").arg(hash)
                                  << qint64(-1);
    // A calendar set back since: the device counts as seen now.
    QTest::newRow("seen tomorrow")
        << entry(hash, QByteArray::number(TestClock::kStartWallMs + 86400000)) << qint64(0);
    QTest::newRow("seen in the year 9999")
        << entry(hash, QByteArray::number(PairedDevices::kLatestDateMs)) << qint64(0);
    QTest::newRow("hash too short") << entry(hash.left(63), now) << qint64(-1);
    QTest::newRow("hash upper case") << entry(hash.toUpper(), now) << qint64(-1);
    QTest::newRow("not JSON") << QStringLiteral("{\"hash\":") << qint64(-1);
    QTest::newRow("a JSON array") << QStringLiteral("[1,2]") << qint64(-1);
}

void TestPairedDevices::storedEntriesAreCheckedBeforeUse()
{
    QFETCH(QString, stored);
    QFETCH(qint64, seenAgo);

    // A good device beside it is kept whatever happens to the other one.
    const QString neighbour =
        entry(hashOf("neighbour"), QByteArray::number(TestClock::kStartWallMs - 1000), "b2");
    QSettings().setValue(kKey, QStringList{stored, neighbour});
    LogCapture log;
    PairedDevices devices(*m_clock);

    const QList<PairedDevices::Device> kept = devices.devices();
    QVERIFY(!devices.use("neighbour", "10.0.0.2").isEmpty());
    if (seenAgo < 0) {
        QCOMPARE(kept.size(), 1);
        QCOMPARE(log.messages(QtWarningMsg),
                 QStringList{"Remote devices: 1 stored entries that cannot be read dropped"});
        // Mended on disk: the next start says nothing more.
        QCOMPARE(QSettings().value(kKey).toStringList().size(), 1);
        log.clear();
        PairedDevices next(*m_clock);
        QCOMPARE(next.count(), 1);
        QCOMPARE(log.messages(QtWarningMsg), QStringList());
    } else {
        QCOMPARE(kept.size(), 2);
        QVERIFY(log.messages(QtWarningMsg).isEmpty());
        QVERIFY(!devices.use("token", "10.0.0.1").isEmpty());
        const auto it = std::find_if(kept.begin(), kept.end(), [](const auto &device) {
            return device.id == QLatin1String("a1");
        });
        QVERIFY(it != kept.end());
        QCOMPARE(it->lastSeen, TestClock::kStartWallMs - seenAgo);
    }
}

// A list far longer than the kept one (a hand edit, a forged file) is cut to
// the most recently seen devices, and the cut list is on disk as soon as the
// devices exist: no later change of a setting writes the long one again.
void TestPairedDevices::longStoredListIsCutOnDiskAtStart()
{
    constexpr int kStored = 5000;
    QList<int> order;
    for (int i = 0; i < kStored; ++i)
        order.append(i);
    std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
    QStringList stored;
    for (const int i : qAsConst(order))
        stored.append(entry(hashOf(QByteArray::number(i)),
                            QByteArray::number(TestClock::kStartWallMs - 1000LL * i),
                            QStringLiteral("id%1").arg(i)));
    {
        QSettings settings;
        settings.setValue(kKey, stored);
    }
    QVERIFY(settingsFileText().size() > kStored * 100);

    LogCapture log;
    PairedDevices devices(*m_clock);
    QCOMPARE(devices.count(), PairedDevices::kMaxDevices);
    for (int i = 0; i < PairedDevices::kMaxDevices; ++i)
        QCOMPARE(devices.devices().at(i).id, QStringLiteral("id%1").arg(i));
    QCOMPARE(log.messages(QtWarningMsg),
             QStringList{"Remote devices beyond the 50 kept: the 4950 least recently seen "
                         "forgotten"});
    const QByteArray onDisk = settingsFileText();
    QCOMPARE(onDisk.count("\\\"hash\\\""), PairedDevices::kMaxDevices);
    QVERIFY(onDisk.size() < 20000);
}

// The settings file holds what tells a device's token when it is shown, never
// the token: reading the file lets nobody in.
void TestPairedDevices::onlyTokenHashesAreStored()
{
    QByteArray token;
    {
        PairedDevices devices(*m_clock);
        token = devices.add(QStringLiteral("Chrome, Android"), QStringLiteral("10.0.0.1"));
        QVERIFY(!devices.use(token, QStringLiteral("10.0.0.1")).isEmpty());
    }
    QSettings().sync();
    const QByteArray onDisk = settingsFileText();
    QVERIFY(onDisk.contains(hashOf(token).toLatin1()));
    QVERIFY(!onDisk.contains(token));
    PairedDevices later(*m_clock);
    QVERIFY(!later.use(token, QStringLiteral("10.0.0.1")).isEmpty());
    QVERIFY(later.use(hashOf(token).toLatin1(), QStringLiteral("10.0.0.1")).isEmpty());
}

QTEST_GUILESS_MAIN(TestPairedDevices)
#include "tst_paireddevices.moc"
