/*
 * Tests Pairing and its PairedDevices store through their public calls, with time under the tests'
 * control. init() builds new settings, a new clock and a new Pairing for each test row, so rows do
 * not depend on one another. The usual path is ask(), which yields a code and a ticket, then an
 * answer by request id, by typed code or from the band, then claim(), which trades the ticket for
 * a token. Requests age with wait(), while the tests of the store move the clock's calendar time.
 * restart() rebuilds Pairing over the same settings, to show what was saved.
 */
#include "isolatedsettings.h"
#include "logcapture.h"
#include "testclock.h"

#include "remote/paireddevices.h"
#include "remote/pairing.h"

#include <QCryptographicHash>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The pairing of devices on its own, without HTTP: requests, the operator's
// answers, the limits per device, the band on the public screen and the
// store of paired devices, on a clock the test moves.
class TestPairing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void onlyTheOperatorsAnswerPairs_data();
    void onlyTheOperatorsAnswerPairs();
    void theCodeTypedPicksTheRequest_data();
    void theCodeTypedPicksTheRequest();
    void guardRestartsOnlyForAnotherRequest();
    void askingIsLimitedPerDevice_data();
    void askingIsLimitedPerDevice();
    void requestsHaveACeiling();
    void waitGrowsForTooSoonAndRefused();
    void crowdCannotHoldTheTable();
    void bandShowsANewRequestBriefly();
    void bandKeepsItsRequestUntilAnswered();
    void floodOfRequestsKeepsTheBandBrief();
    void unusedDevicesAreForgotten();
    void leastRecentlyUsedDeviceMakesRoom();
    void devicesPairedByAnEarlierVersionStayPaired();

private:
    void restart();
    Pairing::Ask ask(const char *address);
    quint64 idOf(const Pairing::Ask &ask) const;
    // Moves the clock on: the deadlines on the way take effect on their own.
    void wait(qint64 ms);

    // Declared in order of need: Pairing works on the clock and the settings, so it comes last and
    // is destroyed first.
    std::unique_ptr<IsolatedSettings> m_settings;
    std::unique_ptr<TestClock> m_clock;
    std::unique_ptr<Pairing> m_pairing;
};

// Qt Test calls this before each test function and each data row. restart() comes last because the
// Pairing it builds takes the clock and loads the paired devices as it is constructed.
void TestPairing::init()
{
    m_settings = std::make_unique<IsolatedSettings>();
    m_clock = std::make_unique<TestClock>();
    restart();
}

void TestPairing::cleanup()
{
    // Pairing goes first, while its clock still exists. Left in place, it would see the next
    // init() replace the settings and the clock beneath it.
    m_pairing.reset();
    m_clock.reset();
    m_settings.reset();
}

void TestPairing::restart()
{
    // The old object goes before the new one is built; the assignment alone would construct the
    // second while the first was still alive. Clock and settings stay, so what the new Pairing
    // knows of earlier devices comes from the settings.
    m_pairing.reset();
    m_pairing = std::make_unique<Pairing>(nullptr, *m_clock);
}

// The browser name is the same for all callers, so the address is what tells one test device from
// another.
Pairing::Ask TestPairing::ask(const char *address)
{
    return m_pairing->ask(QHostAddress(QLatin1String(address)), QStringLiteral("Firefox, Android"));
}

// An Ask carries the code and the ticket but no id, so the id is looked up by code among the
// waiting requests. The result is 0 once the request has been answered, has expired or was
// replaced: take the id before answering if it is needed afterwards.
quint64 TestPairing::idOf(const Pairing::Ask &ask) const
{
    for (const Pairing::Request &request : m_pairing->waitingRequests()) {
        if (request.code == ask.code)
            return request.id;
    }
    return 0;
}

void TestPairing::wait(qint64 ms)
{
    m_clock->advanceMs(ms);
}

// The rows pin the lifetime to the millisecond: an answer at kRequestLifetimeMs - 1 still pairs,
// one at kRequestLifetimeMs finds the request gone. The qint64(0) casts matter, since Qt Test
// checks at run time that a value has exactly its column's type.
void TestPairing::onlyTheOperatorsAnswerPairs_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<qint64>("waitMs");
    QTest::addColumn<int>("claim");

    const int paired = int(Pairing::Claim::Paired);
    const int refused = int(Pairing::Claim::Refused);
    const int unknown = int(Pairing::Claim::Unknown);
    const int waiting = int(Pairing::Claim::Waiting);
    QTest::newRow("no answer") << "none" << qint64(0) << waiting;
    QTest::newRow("accepted") << "accept" << qint64(0) << paired;
    QTest::newRow("accepted at the last moment")
        << "accept" << Pairing::kRequestLifetimeMs - 1 << paired;
    QTest::newRow("refused") << "refuse" << qint64(0) << refused;
    QTest::newRow("unanswered for two minutes") << "none" << Pairing::kRequestLifetimeMs << unknown;
    QTest::newRow("answered too late") << "accept" << Pairing::kRequestLifetimeMs << unknown;
    // The interval has to pass, or the second ask from this address would be turned down as too
    // soon and would replace nothing.
    QTest::newRow("replaced by a new request") << "replace" << Pairing::kAskIntervalMs << unknown;
}

void TestPairing::onlyTheOperatorsAnswerPairs()
{
    QFETCH(QString, answer);
    QFETCH(qint64, waitMs);
    QFETCH(int, claim);

    const Pairing::Ask asked = ask("192.168.1.23");
    QCOMPARE(asked.outcome, Pairing::AskOutcome::Waiting);
    QVERIFY(QRegularExpression("^[0-9]{6}$").match(asked.code).hasMatch());
    QVERIFY(asked.ticket.size() >= 32);
    const quint64 id = idOf(asked);
    QVERIFY(id != 0);
    wait(waitMs);
    // The result of accept() is not checked here, because this branch also serves the row that
    // answers too late. The claim below tells the two apart.
    if (answer == QLatin1String("accept"))
        m_pairing->accept(id);
    else if (answer == QLatin1String("refuse"))
        QVERIFY(m_pairing->refuse(id));
    else if (answer == QLatin1String("replace"))
        QCOMPARE(ask("192.168.1.23").outcome, Pairing::AskOutcome::Waiting);

    QByteArray token;
    QCOMPARE(int(m_pairing->claim(asked.ticket, &token)), claim);
    // A token comes with a Paired claim and with no other outcome; a refused, unknown or still
    // waiting request leaves the array empty.
    QCOMPARE(token.isEmpty(), claim != int(Pairing::Claim::Paired));
    QCOMPARE(m_pairing->pairedDeviceCount(), token.isEmpty() ? 0 : 1);
    // Neither an empty nor a guessed ticket collects anything.
    QCOMPARE(m_pairing->claim(QByteArray(), &token), Pairing::Claim::Unknown);
    QCOMPARE(m_pairing->claim(QByteArray(32, '0'), &token), Pairing::Claim::Unknown);
    // Rows without a token end here. The others go on to check that the token leads to a device.
    if (token.isEmpty())
        return;
    QVERIFY(!m_pairing->deviceOf(token, QHostAddress("192.168.1.23")).isEmpty());
    // A ticket serves once.
    QCOMPARE(m_pairing->claim(asked.ticket, &token), Pairing::Claim::Unknown);
}

void TestPairing::theCodeTypedPicksTheRequest_data()
{
    QTest::addColumn<QString>("typed");  // "phone", "hostile", or the digits typed
    QTest::addColumn<QString>("paired"); // who is paired: "phone", "hostile" or "none"

    QTest::newRow("the phone's code") << "phone"
                                      << "phone";
    QTest::newRow("the phone's code as shown, with its space") << "phone shown"
                                                               << "phone";
    QTest::newRow("the other device's code") << "hostile"
                                             << "hostile";
    QTest::newRow("Return alone") << ""
                                  << "none";
    QTest::newRow("five digits") << "phone five"
                                 << "none";
    QTest::newRow("seven digits") << "phone seven"
                                  << "none";
    QTest::newRow("a code nobody has") << "unknown"
                                       << "none";
    QTest::newRow("letters") << "abcdef"
                             << "none";
}

// A device asks 50 ms before the organiser's phone, with the same browser:
// the band shows the first, but only the code typed picks a request.
void TestPairing::theCodeTypedPicksTheRequest()
{
    QFETCH(QString, typed);
    QFETCH(QString, paired);

    m_pairing->setOperatorPresent(true);
    const Pairing::Ask hostile = ask("192.168.1.66");
    wait(50);
    const Pairing::Ask phone = ask("192.168.1.23");
    // Lets the guard of the band run out with both requests waiting. The later one has not taken
    // the band from the earlier one.
    wait(Pairing::kBandGuardMs);
    QCOMPARE(m_pairing->shownRequest().value("id").toULongLong(), idOf(hostile));

    // The row's word becomes the digits typed. For a phone code of 123456, "phone five" types
    // 12345 and "phone seven" types 1234560; the empty string and "abcdef" match no branch and are
    // typed as they stand.
    QString code = typed;
    if (typed.startsWith(QLatin1String("phone")))
        code = typed.endsWith(QLatin1String("shown"))   ? Pairing::shownCode(phone.code)
               : typed.endsWith(QLatin1String("five"))  ? phone.code.left(5)
               : typed.endsWith(QLatin1String("seven")) ? phone.code + QLatin1Char('0')
                                                        : phone.code;
    else if (typed == QLatin1String("hostile"))
        code = hostile.code;
    else if (typed == QLatin1String("unknown"))
        code = QString::number((phone.code.toInt() + 1) % 1000000).rightJustified(6, '0');
    // The next number after the phone's code may happen to be the other device's. One more step is
    // enough, as it then differs from both: with 041999 and 042000 taken, 042001 is typed. The
    // modulo turns 999999 into 0, padded back to 000000.
    if (typed == QLatin1String("unknown") && code == hostile.code)
        code = QString::number((code.toInt() + 1) % 1000000).rightJustified(6, '0');
    QCOMPARE(m_pairing->acceptCode(code), paired != QLatin1String("none"));

    QByteArray token;
    // Compares two yes-or-no answers, so a device that was not picked may have any other claim.
    // Both tickets are tried on each row, to show that accepting one request does not pair the
    // other device.
    QCOMPARE(m_pairing->claim(phone.ticket, &token) == Pairing::Claim::Paired,
             paired == QLatin1String("phone"));
    QCOMPARE(m_pairing->claim(hostile.ticket, &token) == Pairing::Claim::Paired,
             paired == QLatin1String("hostile"));
    // A code serves its request once.
    QVERIFY(!m_pairing->acceptCode(code));
}

// The band's request can be refused by a key only once it has shown for a
// moment; requests from other devices do not make that moment start again.
void TestPairing::guardRestartsOnlyForAnotherRequest()
{
    m_pairing->setOperatorPresent(true);
    const Pairing::Ask phone = ask("192.168.1.23");
    const quint64 shown = idOf(phone);
    QCOMPARE(m_pairing->shownRequest().value("id").toULongLong(), shown);
    QVERIFY(!m_pairing->shownSettled());
    QVERIFY(!m_pairing->refuseShown(shown));

    // Others ask every 100 ms; the band keeps the phone's request.
    QSignalSpy changes(m_pairing.get(), &Pairing::requestsChanged);
    // Twelve steps of 100 ms reach 1200 ms, which must cover kBandGuardMs, or refuseShown(shown)
    // would still fail after the loop. Settling is expected from the first step at or past the
    // guard, counted from the phone's request and not from the latest one.
    for (int i = 0; i < 12; ++i) {
        wait(100);
        ask(qPrintable(QStringLiteral("10.0.3.%1").arg(i + 1)));
        QCOMPARE(m_pairing->shownRequest().value("id").toULongLong(), shown);
        QCOMPARE(m_pairing->shownSettled(), (i + 1) * 100 >= Pairing::kBandGuardMs);
    }
    // At least one signal for each of the twelve asks; the end of the guard may add its own.
    QVERIFY(changes.count() >= 12);
    const Pairing::Ask late = ask("192.168.1.99");
    QVERIFY(!m_pairing->refuseShown(idOf(late))); // not the one shown
    QVERIFY(m_pairing->refuseShown(shown));

    // The band now shows another request: the guard starts again for it.
    const quint64 next = m_pairing->shownRequest().value("id").toULongLong();
    QVERIFY(next != 0 && next != shown);
    QVERIFY(!m_pairing->shownSettled());
    QVERIFY(!m_pairing->refuseShown(next));
    // Cleared so that what is counted next comes from time passing alone: the end of the guard
    // must be signalled although no request arrived or left.
    changes.clear();
    wait(Pairing::kBandGuardMs);
    QVERIFY(m_pairing->shownSettled());
    QVERIFY(changes.count() > 0);
    QVERIFY(m_pairing->refuseShown(next));

    // Hidden and shown again, a request is a new sight.
    const quint64 third = m_pairing->shownRequest().value("id").toULongLong();
    // The guard runs out first. Otherwise the unsettled state checked below could be the first
    // guard still running instead of a new one.
    wait(Pairing::kBandGuardMs);
    m_pairing->setOperatorPresent(false);
    m_pairing->setOperatorPresent(true);
    QCOMPARE(m_pairing->shownRequest().value("id").toULongLong(), third);
    QVERIFY(!m_pairing->shownSettled());
}

// A device is an IPv4 address, in plain or IPv6-mapped form, or an IPv6 /64. So 2001:db8:1:2::10
// and 2001:db8:1:2:abcd::99 count as one, sharing their first four groups, while 2001:db8:1:3::10
// is another. The interval ends exactly at kAskIntervalMs, and a refusal replaces it with the
// longer cool-down.
void TestPairing::askingIsLimitedPerDevice_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("refuseFirst");
    QTest::addColumn<QString>("second");
    QTest::addColumn<qint64>("waitMs");
    QTest::addColumn<bool>("allowed");

    const qint64 interval = Pairing::kAskIntervalMs;
    QTest::newRow("same address at once")
        << "10.0.0.5" << false << "10.0.0.5" << qint64(0) << false;
    QTest::newRow("same address, just before the interval")
        << "10.0.0.5" << false << "10.0.0.5" << interval - 1 << false;
    QTest::newRow("same address after the interval")
        << "10.0.0.5" << false << "10.0.0.5" << interval << true;
    QTest::newRow("the same in IPv6 form")
        << "10.0.0.5" << false << "::ffff:10.0.0.5" << qint64(0) << false;
    QTest::newRow("another address") << "10.0.0.5" << false << "10.0.0.6" << qint64(0) << true;
    QTest::newRow("same IPv6 /64")
        << "2001:db8:1:2::10" << false << "2001:db8:1:2:abcd::99" << qint64(0) << false;
    QTest::newRow("another IPv6 /64")
        << "2001:db8:1:2::10" << false << "2001:db8:1:3::10" << qint64(0) << true;
    QTest::newRow("refused, after the interval")
        << "10.0.0.5" << true << "10.0.0.5" << interval << false;
    QTest::newRow("refused, a minute later")
        << "10.0.0.5" << true << "10.0.0.5" << Pairing::kRefusedCoolDownMs << true;
}

void TestPairing::askingIsLimitedPerDevice()
{
    QFETCH(QString, first);
    QFETCH(bool, refuseFirst);
    QFETCH(QString, second);
    QFETCH(qint64, waitMs);
    QFETCH(bool, allowed);

    const Pairing::Ask asked = ask(qPrintable(first));
    QCOMPARE(asked.outcome, Pairing::AskOutcome::Waiting);
    // Refused at the same clock time as the ask, so waitMs counts equally from the request and
    // from the refusal.
    if (refuseFirst)
        QVERIFY(m_pairing->refuse(idOf(asked)));
    wait(waitMs);
    const Pairing::Ask again = ask(qPrintable(second));
    QCOMPARE(again.outcome, allowed ? Pairing::AskOutcome::Waiting : Pairing::AskOutcome::TooSoon);
    // The exact delay depends on the row, as asking too soon lengthens it, so just its bounds are
    // checked. Zero would tell the device to retry at once.
    if (!allowed)
        QVERIFY(again.retryInMs > 0 && again.retryInMs <= Pairing::kRefusedCoolDownMs);
}

void TestPairing::requestsHaveACeiling()
{
    for (int i = 0; i < Pairing::kMaxRequests; ++i)
        QCOMPARE(ask(qPrintable(QStringLiteral("10.0.1.%1").arg(i + 1))).outcome,
                 Pairing::AskOutcome::Waiting);
    // A device that asks once takes no place from others that asked once.
    QCOMPARE(ask("10.0.2.1").outcome, Pairing::AskOutcome::Full);
    // An answer makes room at once: the device collects it apart.
    const Pairing::Request first = m_pairing->waitingRequests().constFirst();
    QVERIFY(m_pairing->refuse(first.id));
    wait(Pairing::kAskIntervalMs);
    QCOMPARE(ask("10.0.2.1").outcome, Pairing::AskOutcome::Waiting);
    QCOMPARE(m_pairing->waitingCount(), Pairing::kMaxRequests);
}

void TestPairing::waitGrowsForTooSoonAndRefused()
{
    const qint64 interval = Pairing::kAskIntervalMs;
    // Asking too soon doubles the wait, each time.
    QCOMPARE(ask("10.0.0.5").outcome, Pairing::AskOutcome::Waiting);
    wait(1000);
    Pairing::Ask again = ask("10.0.0.5");
    QCOMPARE(again.outcome, Pairing::AskOutcome::TooSoon);
    QCOMPARE(again.retryInMs, 2 * interval);
    again = ask("10.0.0.5");
    QCOMPARE(again.retryInMs, 4 * interval);
    // One millisecond short of the four intervals is still too soon, and doubles the wait again to
    // eight. The sixteen intervals that follow are enough to cover that.
    wait(again.retryInMs - 1);
    QCOMPARE(ask("10.0.0.5").outcome, Pairing::AskOutcome::TooSoon);
    wait(16 * interval);
    QCOMPARE(ask("10.0.0.5").outcome, Pairing::AskOutcome::Waiting);
    // ...and the wait after a request stays long.
    wait(interval);
    QCOMPARE(ask("10.0.0.5").outcome, Pairing::AskOutcome::TooSoon);
    // Quiet for a while, a device starts afresh.
    wait(Pairing::kAskerMemoryMs);
    QCOMPARE(ask("10.0.0.5").outcome, Pairing::AskOutcome::Waiting);
    wait(interval);
    QCOMPARE(ask("10.0.0.5").outcome, Pairing::AskOutcome::Waiting);

    // A refused device waits the cool-down, then twice as long.
    const Pairing::Ask refused = ask("10.0.0.6");
    QVERIFY(m_pairing->refuse(idOf(refused)));
    wait(Pairing::kRefusedCoolDownMs);
    const Pairing::Ask second = ask("10.0.0.6");
    QCOMPARE(second.outcome, Pairing::AskOutcome::Waiting);
    QVERIFY(m_pairing->refuse(idOf(second)));
    wait(Pairing::kRefusedCoolDownMs);
    again = ask("10.0.0.6");
    QCOMPARE(again.outcome, Pairing::AskOutcome::TooSoon);
    // The second refusal set a wait of two cool-downs, of which one has passed, so 2 - 1 = 1 is
    // left. Asking early here reports the remainder and does not stretch it.
    QCOMPARE(again.retryInMs, Pairing::kRefusedCoolDownMs);
}

// Twenty addresses ask every 5 s for three minutes: the organiser's phone,
// asking once, gets a waiting request at once and keeps it; a full table's
// answers reach the log once, then at most once a minute.
void TestPairing::crowdCannotHoldTheTable()
{
    LogCapture log;
    const qint64 total = 3 * 60 * 1000;
    const qint64 phoneAsksAt = 20 * 1000;
    Pairing::Ask phone;
    // The steps must land exactly on phoneAsksAt and on a minute later, as both are tested with
    // ==. At 5 s a step, 20 s is the fifth round and 80 s the seventeenth; an interval that does
    // not divide both would skip the phone's part.
    for (qint64 t = 0; t < total; t += Pairing::kAskIntervalMs) {
        for (int i = 0; i < 20; ++i)
            ask(qPrintable(QStringLiteral("10.9.0.%1").arg(i + 1)));
        if (t == phoneAsksAt) {
            phone = ask("192.168.1.23");
            QCOMPARE(phone.outcome, Pairing::AskOutcome::Waiting);
        }
        // Stands before the accept below: in the last round of the minute the request must still
        // be waiting, and idOf() gives 0 once it is accepted.
        if (t >= phoneAsksAt && t <= phoneAsksAt + 60 * 1000)
            QVERIFY2(idOf(phone) != 0, qPrintable(QStringLiteral("gone at %1 ms").arg(t)));
        QVERIFY(m_pairing->waitingCount() <= Pairing::kMaxRequests);
        if (t == phoneAsksAt + 60 * 1000) {
            QVERIFY(m_pairing->acceptCode(phone.code));
            QByteArray token;
            QCOMPARE(m_pairing->claim(phone.ticket, &token), Pairing::Claim::Paired);
        }
        wait(Pairing::kAskIntervalMs);
    }
    const QStringList full = log.messages().filter(QStringLiteral("requests already wait"));
    // Without this check the limit on the next line would also pass if the message were reworded
    // and the filter found nothing. At one message a minute, three minutes allow 1 + 3 = 4.
    QVERIFY(!full.isEmpty());
    QVERIFY2(full.size() <= 1 + total / LogThrottle::kIntervalMs, qPrintable(full.join('\n')));
    QCOMPARE(m_pairing->pairedDeviceCount(), 1);

    // The flood over, the table full of its requests, a new device gets in.
    QCOMPARE(m_pairing->waitingCount(), Pairing::kMaxRequests);
    // Unlike in requestsHaveACeiling(), the waiting devices have asked again and again, so one of
    // them loses its place to a device that asks for the first time.
    QCOMPARE(ask("192.168.1.40").outcome, Pairing::AskOutcome::Waiting);
}

// No operator is present here, so the band goes up for kUnattendedBandMs and comes down by itself.
// The code stays out of what it is given, since the operator must read it from the device.
void TestPairing::bandShowsANewRequestBriefly()
{
    QSignalSpy changes(m_pairing.get(), &Pairing::requestsChanged);
    const Pairing::Ask asked = ask("192.168.1.23");
    QCOMPARE(m_pairing->shownRequest().value("id").toULongLong(), idOf(asked));
    QVERIFY(!m_pairing->shownRequest().contains("code"));
    QCOMPARE(m_pairing->shownRequest().value("address").toString(), QStringLiteral("192.168.1.23"));
    QCOMPARE(m_pairing->shownRequest().value("device").toString(),
             QStringLiteral("Firefox, Android"));
    QVERIFY(changes.count() > 0);

    wait(Pairing::kUnattendedBandMs - 1);
    QVERIFY(!m_pairing->shownRequest().isEmpty());
    // Cleared one millisecond before the end, so that the count of 1 is the hiding alone.
    changes.clear();
    wait(1);
    QVERIFY(m_pairing->shownRequest().isEmpty()); // hidden, still waiting
    QCOMPARE(changes.count(), 1);
    QCOMPARE(m_pairing->waitingCount(), 1);

    // Another request within the minute does not raise it again...
    ask("192.168.1.24");
    QVERIFY(m_pairing->shownRequest().isEmpty());
    // ...but the operator at the display sees what waits, as long as it waits.
    m_pairing->setOperatorPresent(true);
    QVERIFY(!m_pairing->shownRequest().isEmpty());
    // Half a lifetime, so that the second request at least is still waiting: an empty band would
    // otherwise prove nothing about the operator's presence.
    wait(Pairing::kRequestLifetimeMs / 2);
    QVERIFY(!m_pairing->shownRequest().isEmpty());
    m_pairing->setOperatorPresent(false);
    QVERIFY(m_pairing->shownRequest().isEmpty());
}

void TestPairing::bandKeepsItsRequestUntilAnswered()
{
    m_pairing->setOperatorPresent(true);
    // Both ask at the same clock time, so the order of the calls decides which one the band shows.
    const Pairing::Ask first = ask("192.168.1.23");
    const Pairing::Ask second = ask("192.168.1.24");
    // The request under the operator's eyes stays while others arrive.
    QCOMPARE(m_pairing->shownRequest().value("id").toULongLong(), idOf(first));
    const quint64 secondId = idOf(second);
    QVERIFY(m_pairing->accept(idOf(first)));
    QCOMPARE(m_pairing->shownRequest().value("id").toULongLong(), secondId);
    // refuse() by id works at once, although this request has just come up on the band; the guard
    // holds back refuseShown().
    QVERIFY(m_pairing->refuse(idOf(second)));
    QVERIFY(m_pairing->shownRequest().isEmpty());
    // An answered request is answered once.
    QVERIFY(!m_pairing->refuse(idOf(first)));
    QByteArray token;
    QCOMPARE(m_pairing->claim(first.ticket, &token), Pairing::Claim::Paired);
    QCOMPARE(m_pairing->claim(second.ticket, &token), Pairing::Claim::Refused);
}

void TestPairing::floodOfRequestsKeepsTheBandBrief()
{
    // Five minutes of a request every 0.2 s, each from another address.
    qint64 shownMs = 0;
    int accepted = 0;
    const qint64 step = 200;
    const qint64 total = 5 * 60 * 1000;
    for (qint64 t = 0; t < total; t += step) {
        const int n = int(t / step);
        // Spreads the ask number over three octets, so that no address repeats and the limit per
        // device stays out of play. The last of the 1500 asks has n = 1499, which gives
        // 10.0.5.219.
        if (ask(qPrintable(
                    QStringLiteral("10.%1.%2.%3").arg(n / 65536).arg(n / 256 % 256).arg(n % 256)))
                .outcome == Pairing::AskOutcome::Waiting)
            ++accepted;
        // Each sight counts for a whole step: a band up for 1000 ms from a step on is seen at 0,
        // 200, 400, 600 and 800 ms, which adds up to 1000.
        if (!m_pairing->shownRequest().isEmpty())
            shownMs += step;
        wait(step);
    }
    // More requests were admitted than the table holds, so places were freed and taken again
    // during the flood and the band had new requests to show throughout.
    QVERIFY(accepted > Pairing::kMaxRequests);
    // One showing for each full interval, plus the one at the start. With an interval of one
    // minute, five minutes allow 300000 / 60000 + 1 = 6 showings.
    const qint64 allowed =
        (total / Pairing::kUnattendedBandIntervalMs + 1) * Pairing::kUnattendedBandMs;
    QVERIFY2(shownMs <= allowed, qPrintable(QStringLiteral("%1 ms shown").arg(shownMs)));
    QVERIFY(m_pairing->waitingCount() <= Pairing::kMaxRequests);
}

void TestPairing::unusedDevicesAreForgotten()
{
    PairedDevices devices(*m_clock);
    const QByteArray phone = devices.add(QStringLiteral("Chrome, Android"), "192.168.1.23");
    const QByteArray laptop = devices.add(QStringLiteral("Firefox, Linux"), "192.168.1.30");
    m_clock->moveCalendarMs(PairedDevices::kUnusedLifetimeMs - 1);
    // Using the phone renews its lifetime and records the new address. One millisecond later the
    // laptop reaches the full lifetime unused and is dropped, while the phone is 1 ms into its new
    // one.
    QVERIFY(!devices.use(phone, "192.168.1.40").isEmpty());
    QCOMPARE(devices.devices().constFirst().address, QStringLiteral("192.168.1.40"));
    m_clock->moveCalendarMs(1);
    QVERIFY(devices.use(laptop, "192.168.1.30").isEmpty());
    QCOMPARE(devices.count(), 1);

    // Also across a restart, without a request.
    m_clock->moveCalendarMs(PairedDevices::kUnusedLifetimeMs);
    // A second store over the same settings stands for the restart. The phone's last use is a full
    // lifetime and 1 ms old, so it is already gone from the count before any use() call.
    PairedDevices later(*m_clock);
    QCOMPARE(later.count(), 0);
    QVERIFY(later.use(phone, "192.168.1.40").isEmpty());
}

void TestPairing::leastRecentlyUsedDeviceMakesRoom()
{
    PairedDevices devices(*m_clock);
    QList<QByteArray> tokens;
    for (int i = 0; i < PairedDevices::kMaxDevices; ++i) {
        tokens.append(
            devices.add(QStringLiteral("Chrome, Android"), QStringLiteral("10.0.0.%1").arg(i + 1)));
        // Gives each device its own time of last use. The whole loop must stay below
        // kUnusedLifetimeMs, or the first devices would be dropped for age and not for room.
        m_clock->moveCalendarMs(2 * 3600 * 1000);
    }
    // The first paired is used now; the second is the least recently used.
    QVERIFY(!devices.use(tokens.at(0), "10.0.0.1").isEmpty());
    LogCapture log;
    const QByteArray newest = devices.add(QStringLiteral("Safari, iPhone"), "10.0.0.99");
    QCOMPARE(devices.count(), PairedDevices::kMaxDevices);
    QVERIFY(devices.use(tokens.at(1), "10.0.0.2").isEmpty());
    QVERIFY(!devices.use(tokens.at(0), "10.0.0.1").isEmpty());
    QVERIFY(!devices.use(newest, "10.0.0.99").isEmpty());
    // The whole list is compared, so exactly one warning may appear: it names the browser and the
    // last address of the device that went, and the lookup with its dead token adds none.
    QCOMPARE(log.messages(QtWarningMsg),
             QStringList{"Remote device forgotten to make room: Chrome, Android, last seen from "
                         "10.0.0.2"});
}

void TestPairing::devicesPairedByAnEarlierVersionStayPaired()
{
    // Earlier versions kept the bare hash of each token.
    const QByteArray token(64, 'c');
    // Written before restart(), because the store is read when Pairing is constructed. An entry of
    // this kind holds no browser, address or date of last use, and its missing date must not make
    // it count as long unused.
    QSettings().setValue("remoteDevices",
                         QStringList{QString::fromLatin1(
                             QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex())});
    restart();
    QCOMPARE(m_pairing->pairedDeviceCount(), 1);
    // This lookup comes before the list is read: the stored hash had no address, so the one listed
    // below was learnt from this call.
    QVERIFY(!m_pairing->deviceOf(token, QHostAddress("192.168.1.23")).isEmpty());
    const QVariantMap device = m_pairing->deviceList().constFirst().toMap();
    QCOMPARE(device.value("address").toString(), QStringLiteral("192.168.1.23"));
    // Forgetting it alone works like any other.
    QVERIFY(m_pairing->forgetDevice(device.value("id").toString()));
    QVERIFY(m_pairing->deviceOf(token, QHostAddress("192.168.1.23")).isEmpty());
    // Shows that the forgetting was saved and not just made in memory.
    restart();
    QCOMPARE(m_pairing->pairedDeviceCount(), 0);
}

// A core application is enough, as nothing here opens a window. The .moc include that follows is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPairing)
#include "tst_pairing.moc"
