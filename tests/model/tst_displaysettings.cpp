/*
 * Checks how the display settings are read from the store, stepped and mended when the stored
 * value cannot be used. Most tests put a raw value into QSettings, start a LogCapture, build the
 * object that owns the setting and then compare three things: the value in use, the warning and
 * what the store holds afterwards. The store and the capture must come before the owner, because
 * reading, warning and mending happen while it is being built. Numbers are pulled to the nearest
 * bound, unreadable values fall back to a default, and texts that are too long are cut or dropped.
 */
#include "controller/controller.h"
#include "isolatedsettings.h"
#include "logcapture.h"
#include "model/displaysettings.h"
#include "model/listmodel.h"

#include <QMetaProperty>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <climits>
#include <memory>

namespace {

// Given to Controller in place of the machine's real interfaces, so the tests do not depend on the
// network of the computer they run on.
NetworkInterfaceList noInterfaces()
{
    return {};
}

// The object that owns a setting, built as the program builds it.
std::unique_ptr<QObject> ownerOf(const QByteArray &key)
{
    // These two settings are properties of ListModel, the others tested here of Controller. The
    // tests read each value as a property named like its key, so a setting tested through ownerOf
    // must be sent to the class that has that property.
    if (key == DisplaySettings::rowHeight.key || key == DisplaySettings::advertLineCount.key)
        return std::make_unique<ListModel>();
    return std::make_unique<Controller>(nullptr, noInterfaces);
}

QStringList warningsAbout(const LogCapture &capture, const QByteArray &key)
{
    // With its quotes the key matches only as a whole name, not as a part of a longer key or of
    // other words in the line.
    const QString quoted = QLatin1Char('"') + QLatin1String(key) + QLatin1Char('"');
    QStringList found;
    for (const QString &line : capture.messages(QtWarningMsg))
        if (line.contains(quoted))
            found << line;
    return found;
}

} // namespace

// Every stored display setting is read back within the range its keys and
// buttons allow, whatever a hand edit or a half-written file left in the store;
// and every step of the keys and buttons stays in that range.
class TestDisplaySettings : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void storedValueIsReadBackValid_data();
    void storedValueIsReadBackValid();
    void absentValueIsTheDefaultAndWritesNothing_data();
    void absentValueIsTheDefaultAndWritesNothing();
    void stepsStayInRange_data();
    void stepsStayInRange();
    void storedPinIsBounded_data();
    void storedPinIsBounded();
    void marqueeIsBounded_data();
    void marqueeIsBounded();
    void warningsQuoteAtMostTheStartOfAValue_data();
    void warningsQuoteAtMostTheStartOfAValue();
    void remotePageFailsClosed_data();
    void remotePageFailsClosed();

private:
    std::unique_ptr<IsolatedSettings> m_settings;
};

void TestDisplaySettings::init()
{
    m_settings = std::make_unique<IsolatedSettings>();
}

void TestDisplaySettings::storedValueIsReadBackValid_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QVariant>("stored");
    // What the owner uses: an int for a number, a bool for a switch.
    QTest::addColumn<QVariant>("used");
    // The reason in the warning; empty when the value is used as it is.
    QTest::addColumn<QString>("reason");

    const QString notANumber = QStringLiteral("is not a number");
    // The text is built from the setting's own bounds, so these rows still hold when a range is
    // changed.
    const auto outside = [](const IntSetting &s) {
        return QStringLiteral("is outside %1 to %2").arg(s.minimum).arg(s.maximum);
    };
    for (const IntSetting *s : {&DisplaySettings::speed, &DisplaySettings::fontRatio,
                                &DisplaySettings::rowHeight, &DisplaySettings::advertLineCount}) {
        const QByteArray key(s->key);
        // Each row is named after its key as well, which keeps the names apart across the
        // settings. The QByteArray made here lives until newRow has returned.
        const auto row = [&](const char *name, const QVariant &stored, int used,
                             const QString &reason) {
            QTest::newRow(QByteArray(key + ": " + name).constData())
                << key << stored << QVariant(used) << reason;
        };
        // For advertLineCount this is 6, an even count. It stays 6 because adverts are off here;
        // with adverts on it would rise to 7.
        row("in range", s->minimum + 1, s->minimum + 1, QString());
        row("lower bound", s->minimum, s->minimum, QString());
        row("upper bound", s->maximum, s->maximum, QString());
        // A number outside the range goes to the nearer bound, not to the default.
        row("0", 0, s->minimum, outside(*s));
        row("negative", -5, s->minimum, outside(*s));
        row("INT_MIN", INT_MIN, s->minimum, outside(*s));
        row("huge", 100000000, s->maximum, outside(*s));
        row("INT_MAX - 1", INT_MAX - 1, s->maximum, outside(*s));
        row("INT_MAX", INT_MAX, s->maximum, outside(*s));
        // Too large for any integer type, but still a number: it must end at the maximum and not
        // be treated as unreadable text.
        row("beyond 64 bits", QStringLiteral("99999999999999999999999"), s->maximum, outside(*s));
        // Text that is no number has no nearer bound, so the default is used.
        row("not a number", QStringLiteral("fast"), s->defaultValue, notANumber);
        row("empty", QStringLiteral(""), s->defaultValue, notANumber);
        // Qt's conversion to double accepts "nan", so a successful conversion alone does not make
        // a usable number.
        row("nan", QStringLiteral("nan"), s->defaultValue, notANumber);
        row("number then text", QStringLiteral("40px"), s->defaultValue, notANumber);
        // A value with a bare comma in the settings file reads back as a list. Neither of its
        // parts is picked out as the number.
        row("list", QStringList{QStringLiteral("1"), QStringLiteral("2")}, s->defaultValue,
            notANumber);
    }
    // A fraction is rounded, 700.6 to 701, and reported, rather than replaced by the default.
    QTest::newRow("speed: fraction") << QByteArray("speed") << QVariant(QStringLiteral("700.6"))
                                     << QVariant(701) << QStringLiteral("is not a whole number");
    QTest::newRow("speed: spaces")
        << QByteArray("speed") << QVariant(QStringLiteral(" 500 ")) << QVariant(500) << QString();

    // One switch on by default, one off: what is not an answer gives each
    // its own default.
    const QString notASwitch = QStringLiteral("is not true or false");
    for (const BoolSetting *s :
         {&DisplaySettings::positionChecked, &DisplaySettings::clubChecked}) {
        const QByteArray key(s->key);
        const bool fallback = s->defaultValue;
        const auto row = [&](const char *name, const QVariant &stored, bool used,
                             const QString &reason) {
            QTest::newRow(QByteArray(key + ": " + name).constData())
                << key << stored << QVariant(used) << reason;
        };
        row("true", QStringLiteral("true"), true, QString());
        row("false", QStringLiteral("false"), false, QString());
        row("TRUE", QStringLiteral("TRUE"), true, QString());
        row("False", QStringLiteral("False"), false, QString());
        row("1", QStringLiteral("1"), true, QString());
        row("0", QStringLiteral("0"), false, QString());
        row("spaces", QStringLiteral(" false "), false, QString());
        // A real bool, and the opposite of the default, so that falling back to the default could
        // not pass for reading it.
        row("stored as a switch", !fallback, !fallback, QString());
        row("off", QStringLiteral("off"), false, QString());
        row("No", QStringLiteral("No"), false, QString());
        row("YES", QStringLiteral("YES"), true, QString());
        row("on", QStringLiteral(" on "), true, QString());
        row("French", QStringLiteral("oui"), fallback, notASwitch);
        row("garbage", QStringLiteral("garbage"), fallback, notASwitch);
        row("empty", QStringLiteral(""), fallback, notASwitch);
        // Of the numbers only 1 and 0 are answers; 2 is not taken as true.
        row("2", QStringLiteral("2"), fallback, notASwitch);
        row("list", QStringList{QStringLiteral("true"), QStringLiteral("0")}, fallback, notASwitch);
    }
}

void TestDisplaySettings::storedValueIsReadBackValid()
{
    QFETCH(QByteArray, key);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, used);
    QFETCH(QString, reason);

    QSettings().setValue(key, stored);
    // A list of several entries converts to an empty string, so it is joined with commas, the form
    // the warning quotes. The text is taken now because building the owner may overwrite the
    // stored value.
    const QString storedText = QSettings().value(key).userType() == QMetaType::QStringList
                                   ? QSettings().value(key).toStringList().join(QLatin1Char(','))
                                   : QSettings().value(key).toString();
    LogCapture capture;
    const std::unique_ptr<QObject> owner = ownerOf(key);

    QCOMPARE(owner->property(key), used);
    const QStringList warnings = warningsAbout(capture, key);
    if (reason.isEmpty()) {
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        // An accepted value is not rewritten in a tidier form: " 500 " is used as 500 but stays in
        // the store with its spaces.
        QCOMPARE(QSettings().value(key).toString(), storedText);
    } else {
        // Comparing the whole list also demands that there is exactly one warning. For speed
        // stored as 40px it reads: Setting "speed": stored value "40px" is not a number, using
        // 700.
        QCOMPARE(warnings,
                 QStringList(QStringLiteral("Setting \"%1\": stored value \"%2\" %3, using %4")
                                 .arg(QLatin1String(key), storedText, reason, used.toString())));
        // The store now holds the value in use, which is what keeps the second owner below silent.
        QCOMPARE(QSettings().value(key).toString(), used.toString());
    }

    // The mended value is read back as it is by the next run, which says
    // nothing.
    capture.clear();
    const std::unique_ptr<QObject> next = ownerOf(key);
    QCOMPARE(next->property(key), used);
    QVERIFY(warningsAbout(capture, key).isEmpty());
}

void TestDisplaySettings::absentValueIsTheDefaultAndWritesNothing_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("expected");

    for (const IntSetting *s : {&DisplaySettings::speed, &DisplaySettings::fontRatio,
                                &DisplaySettings::rowHeight, &DisplaySettings::advertLineCount})
        QTest::newRow(s->key) << QByteArray(s->key) << s->defaultValue;
}

void TestDisplaySettings::absentValueIsTheDefaultAndWritesNothing()
{
    QFETCH(QByteArray, key);
    QFETCH(int, expected);

    LogCapture capture;
    const std::unique_ptr<QObject> owner = ownerOf(key);
    QCOMPARE(owner->property(key).toInt(), expected);
    // Using the default must not store it: a key that was absent stays absent.
    QVERIFY(!QSettings().contains(key));
    QVERIFY(capture.messages(QtWarningMsg).isEmpty());
}

void TestDisplaySettings::stepsStayInRange_data()
{
    QTest::addColumn<QByteArray>("key");
    // The operator's "+", or else "-".
    QTest::addColumn<bool>("plus");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("expected");

    const auto row = [](const char *name, const char *key, bool plus, int stored, int expected) {
        QTest::newRow(name) << QByteArray(key) << plus << stored << expected;
    };
    // Values off the steps' grid, one step from a bound: the step stops at the
    // bound instead of leaving the range.
    row("font down from 33", "fontRatio", false, 33, 30);
    row("font up from 98", "fontRatio", true, 98, 100);
    // For speed, plus lowers the number and minus raises it, so plus from 105 stops at the lower
    // bound of 100 and minus from 1995 at the upper one of 2000.
    row("speed plus from 105", "speed", true, 105, 100);
    row("speed minus from 1995", "speed", false, 1995, 2000);
    // The advert count steps by two, from odd to odd; an even one rises to
    // the next odd count first.
    row("adverts up from 29", "advertLineCount", true, 29, 31);
    row("adverts up from 30", "advertLineCount", true, 30, 31);
    row("adverts down from 7", "advertLineCount", false, 7, 5);
    // 6 first counts as 7, and two less is 5. Going up from 30 it first becomes 31, which is
    // already the upper bound.
    row("adverts down from 6", "advertLineCount", false, 6, 5);
    // At a bound the step changes nothing.
    row("adverts up at 31", "advertLineCount", true, 31, 31);
    row("adverts down at 5", "advertLineCount", false, 5, 5);
}

void TestDisplaySettings::stepsStayInRange()
{
    QFETCH(QByteArray, key);
    QFETCH(bool, plus);
    QFETCH(int, stored);
    QFETCH(int, expected);

    QSettings().setValue(key, stored);
    const std::unique_ptr<QObject> owner = ownerOf(key); // adverts off: the count stays even
    // Makes sure the starting value was taken over unchanged, so the step below really starts from
    // it.
    QCOMPARE(owner->property(key).toInt(), stored);
    const QMetaProperty property =
        owner->metaObject()->property(owner->metaObject()->indexOfProperty(key.constData()));
    // The notify signal is looked up at run time because it differs from key to key. The '2' is
    // the prefix that Qt's SIGNAL macro puts before a signature and that QSignalSpy expects in a
    // string.
    QSignalSpy changed(owner.get(), '2' + property.notifySignal().methodSignature());
    QVERIFY(changed.isValid());
    // The owner observes the store the operator's keys and buttons step.
    const std::shared_ptr<SettingsStore> store = SettingsStore::shared();
    plus ? store->plus(QLatin1String(key)) : store->minus(QLatin1String(key));
    QCOMPARE(owner->property(key).toInt(), expected);
    // One signal for a step that changes the value and none at a bound. Going from 6 to 5 must not
    // announce the 7 in between.
    QCOMPARE(changed.count(), expected != stored ? 1 : 0);
    QCOMPARE(QSettings().value(key).toInt(), expected);
}

void TestDisplaySettings::storedPinIsBounded_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("used");

    const QString longest(DisplaySettings::pinnedServer.maxLength, QLatin1Char('h'));
    QTest::newRow("address") << "192.168.1.10"
                             << "192.168.1.10";
    QTest::newRow("longest host name") << longest << longest;
    // One character too many and the name is dropped, not cut as the marquee is: a shortened host
    // name would name another host.
    QTest::newRow("longer than any host name") << longest + "h"
                                               << "";
}

void TestDisplaySettings::storedPinIsBounded()
{
    QFETCH(QString, stored);
    QFETCH(QString, used);

    QSettings().setValue("pinnedServer", stored);
    LogCapture capture;
    Controller controller(nullptr, noInterfaces);
    QCOMPARE(controller.pinnedServer(), used);
    QCOMPARE(QSettings().value("pinnedServer").toString(), used);
    // The warning below spells out the limit of 255, so a new maxLength needs a new text there.
    const QStringList warnings = warningsAbout(capture, "pinnedServer");
    if (used == stored)
        QCOMPARE(warnings, QStringList());
    else
        QCOMPARE(warnings, QStringList{"Setting \"pinnedServer\": stored value longer than 255 "
                                       "characters, using \"\""});
}

// The marquee holds what the panel lets the operator type and the remote page
// may send, whether it comes from the store or from the operator.
void TestDisplaySettings::marqueeIsBounded_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QVariant>("text");
    QTest::addColumn<QString>("used");

    const int limit = DisplaySettings::marquee.maxLength;
    const QString longest(limit, QLatin1Char('x'));
    // An emoji is two UTF-16 units: the cut never keeps half of one.
    const QString target = QString::fromUtf8("\xF0\x9F\x8E\xAF");
    for (const bool stored : {true, false}) {
        const char *how = stored ? "stored" : "set";
        QTest::addRow("%s: the longest", how) << stored << QVariant(longest) << longest;
        QTest::addRow("%s: one longer", how) << stored << QVariant(longest + "y") << longest;
        // 999 letters and an emoji make 1001 units. A cut at 1000 would split the emoji, so all of
        // it goes and 999 letters remain.
        QTest::addRow("%s: a character across the limit", how)
            << stored << QVariant(longest.left(limit - 1) + target) << longest.left(limit - 1);
    }
    // A hand edit with a comma reads back as a list: it is the text, not nothing.
    QTest::newRow("stored: a list")
        << true << QVariant(QStringList{"Finales", "podiums"}) << "Finales,podiums";
}

void TestDisplaySettings::marqueeIsBounded()
{
    QFETCH(bool, stored);
    QFETCH(QVariant, text);
    QFETCH(QString, used);

    if (stored)
        QSettings().setValue("marquee", text);
    LogCapture capture;
    Controller controller(nullptr, noInterfaces);
    // A text from the operator is set after the controller is built and is cut without a warning;
    // only a stored one is reported.
    if (!stored)
        controller.setMarquee(text.toString());
    QCOMPARE(controller.marquee(), used);
    QCOMPARE(controller.property("marqueeMaxLength").toInt(), DisplaySettings::marquee.maxLength);

    const QStringList warnings = warningsAbout(capture, "marquee");
    // For the row with a list, toString gives an empty text, so the size test is false and no
    // warning is expected. Otherwise the warning names the length that was kept: 1000, or 999 when
    // an emoji lay across the limit.
    if (stored && text.toString().size() > used.size())
        QCOMPARE(warnings, QStringList{QStringLiteral("Setting \"marquee\": stored value longer "
                                                      "than 1000 characters, using its first %1")
                                           .arg(used.size())});
    else
        QCOMPARE(warnings, QStringList());
    // What is stored is what the next start reads as it is.
    if (!stored || text.toString().size() > used.size())
        QCOMPARE(QSettings().value("marquee").toString(), used);
}

// The test functions defined below still run: Qt Test finds them through the slots declared in the
// class, not by their place in the file.
QTEST_GUILESS_MAIN(TestDisplaySettings)
#include "tst_displaysettings.moc"

// A value of megabytes in the settings file costs the log one short line, and
// no value starts a log line of its own.
void TestDisplaySettings::warningsQuoteAtMostTheStartOfAValue_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("quoted");

    const QString x80(80, QLatin1Char('x'));
    const QString target = QString::fromUtf8("\xF0\x9F\x8E\xAF"); // two UTF-16 units
    QTest::newRow("short") << "fast"
                           << "\"fast\"";
    QTest::newRow("80 characters") << x80 << '"' + x80 + '"';
    // Up to 80 characters are quoted in full. From 81 on the quote holds the first 80 at most, an
    // ellipsis and the full length.
    QTest::newRow("81 characters") << x80 + "y" << '"' + x80 + "…\" (81 characters)";
    // 79 letters and a two-unit emoji make 81. The quote stops at 79 so as not to split the emoji,
    // while the length given is still 81.
    QTest::newRow("a character across the cut")
        << x80.left(79) + target << '"' + x80.left(79) + "…\" (81 characters)";
    QTest::newRow("a megabyte") << QString(1 << 20, QLatin1Char('z'))
                                << '"' + QString(80, QLatin1Char('z')) + "…\" (1048576 characters)";
    // The line break is written as a backslash and an n, so the stored text stays inside the one
    // line of its warning.
    QTest::newRow("a forged log line") << "fast\nWARNING|12:00:00.000|(null),0|forged"
                                       << "\"fast\\nWARNING|12:00:00.000|(null),0|forged\"";
    QTest::newRow("quotes and controls") << "a\"b\\c\td\x01"
                                         << "\"a\\\"b\\\\c\\td\\u0001\"";
}

void TestDisplaySettings::warningsQuoteAtMostTheStartOfAValue()
{
    QFETCH(QString, stored);
    QFETCH(QString, quoted);

    // None of these texts is a number, so each one is refused and quoted in the warning.
    QSettings().setValue("speed", stored);
    LogCapture capture;
    Controller controller(nullptr, noInterfaces);
    QCOMPARE(warningsAbout(capture, "speed"),
             QStringList(QStringLiteral("Setting \"speed\": stored value %1 is not a number, "
                                        "using 700")
                             .arg(quoted)));
}

// The remote page opens the display to the hall: a stored switch the program
// does not understand keeps it off, and says so once.
void TestDisplaySettings::remotePageFailsClosed_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("warning");

    const auto refused = [](const QString &text) {
        return QStringLiteral("Setting \"remoteEnabled\": stored value \"%1\" is not true or "
                              "false, using false")
            .arg(text);
    };
    // An invalid QVariant stands for a key that is not stored. The page is then on, whereas a
    // value that cannot be understood turns it off; the switches tested further up return to their
    // own default in that case.
    QTest::newRow("nothing stored") << QVariant() << true << QString();
    QTest::newRow("true") << QVariant(QStringLiteral("true")) << true << QString();
    QTest::newRow("1") << QVariant(QStringLiteral("1")) << true << QString();
    QTest::newRow("false") << QVariant(QStringLiteral("false")) << false << QString();
    QTest::newRow("a typo") << QVariant(QStringLiteral("ture")) << false << refused("ture");
    QTest::newRow("yes") << QVariant(QStringLiteral("yes")) << true << QString();
    QTest::newRow("OFF") << QVariant(QStringLiteral("OFF")) << false << QString();
    QTest::newRow("2") << QVariant(QStringLiteral("2")) << false << refused("2");
    QTest::newRow("empty") << QVariant(QStringLiteral("")) << false << refused("");
    // Even a list made only of "true" is no answer, and the warning quotes it joined with a comma.
    QTest::newRow("a list") << QVariant(QStringList{"true", "true"}) << false
                            << refused("true,true");
}

void TestDisplaySettings::remotePageFailsClosed()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, enabled);
    QFETCH(QString, warning);

    // Storing the invalid QVariant would create the key, and the row would no longer test an
    // absent one.
    if (stored.isValid())
        QSettings().setValue("remoteEnabled", stored);
    LogCapture capture;
    QSettings settings;
    // read is called directly, without building an owner. It takes the settings object because a
    // refused value is also replaced in the store.
    QCOMPARE(DisplaySettings::read(settings, DisplaySettings::remoteEnabled), enabled);
    QCOMPARE(warningsAbout(capture, "remoteEnabled"),
             warning.isEmpty() ? QStringList() : QStringList(warning));
    // The next start reads the page off again, without a word.
    capture.clear();
    QSettings next;
    QCOMPARE(DisplaySettings::read(next, DisplaySettings::remoteEnabled), enabled);
    // The first read must have left a value that is understood; the refused text would bring the
    // same warning again.
    QCOMPARE(warningsAbout(capture, "remoteEnabled"), QStringList());
}
