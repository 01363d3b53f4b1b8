/*
 * Feeds good, damaged and oversized values to the settings store and checks what the objects that
 * own the settings make of them. A typical row stores a value, starts a LogCapture, builds the
 * owner through ownerOf() and then compares three things: the property, the warning and what the
 * store now holds. The capture must start before the owner is built, because the constructor does
 * the reading and the warning. Several tests build a second owner to show that a mended value is
 * accepted silently afterwards.
 */
#include "controller/controller.h"
#include "controller/displaysettings.h"
#include "isolatedsettings.h"
#include "logcapture.h"
#include "model/listmodel.h"

#include <QSettings>
#include <QtTest>

#include <climits>
#include <memory>

namespace {

NetworkInterfaceList noInterfaces()
{
    return {};
}

// The object that owns a setting, built as the program builds it.
std::unique_ptr<QObject> ownerOf(const QByteArray &key)
{
    // Two keys belong to the list model; any other key is taken to be the controller's. A setting
    // owned by another class needs a branch here, or its property would not be found.
    if (key == DisplaySettings::rowHeight.key || key == DisplaySettings::advertLineCount.key)
        return std::make_unique<ListModel>();
    return std::make_unique<Controller>(nullptr, noInterfaces);
}

QStringList warningsAbout(const LogCapture &capture, const QByteArray &key)
{
    // Looked up with its quotation marks, as the warnings write it, so that a key does not match
    // inside a longer key or in the rest of a sentence.
    const QString quoted = QLatin1Char('"') + QLatin1String(key) + QLatin1Char('"');
    QStringList found;
    for (const QString &line : capture.messages(QtWarningMsg))
        if (line.contains(quoted))
            found << line;
    return found;
}

} // namespace

// Every stored display setting is read back within the range its keys and
// buttons allow, whatever a hand edit or a half-written file left in the store.
class TestDisplaySettings : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void storedValueIsReadBackInRange_data();
    void storedValueIsReadBackInRange();
    void absentValueIsTheDefaultAndWritesNothing_data();
    void absentValueIsTheDefaultAndWritesNothing();
    void storedSwitchIsTrueOrFalse_data();
    void storedSwitchIsTrueOrFalse();
    void stepsStayInRange_data();
    void stepsStayInRange();
    void storedPinIsBounded_data();
    void storedPinIsBounded();
    void marqueeIsBounded_data();
    void marqueeIsBounded();

private:
    // Held from one init() to the next, so the store outlasts the owners that a test function
    // builds on it.
    std::unique_ptr<IsolatedSettings> m_settings;
};

void TestDisplaySettings::init()
{
    m_settings = std::make_unique<IsolatedSettings>();
}

void TestDisplaySettings::storedValueIsReadBackInRange_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("used");
    // The reason in the warning; empty when the value is used as it is.
    QTest::addColumn<QString>("reason");

    const QString notANumber = QStringLiteral("is not a number");
    // Builds the reason from the setting's own bounds, so the rows follow when a range changes.
    const auto outside = [](const IntSetting &s) {
        return QStringLiteral("is outside %1 to %2").arg(s.minimum).arg(s.maximum);
    };
    // Fifteen rows for each of four settings. They are told apart by the key in front of the row's
    // name, as in "speed: huge".
    for (const IntSetting *s : {&DisplaySettings::speed, &DisplaySettings::fontRatio,
                                &DisplaySettings::rowHeight, &DisplaySettings::advertLineCount}) {
        const QByteArray key(s->key);
        // The return type is spelled out because a plain lambda would drop the reference, and the
        // cells have to go into the row the test library holds. The name may be a temporary, as
        // newRow() copies it.
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(QByteArray(key + ": " + name).constData());
        };
        row("in range") << key << QVariant(s->minimum + 1) << s->minimum + 1 << QString();
        row("lower bound") << key << QVariant(s->minimum) << s->minimum << QString();
        row("upper bound") << key << QVariant(s->maximum) << s->maximum << QString();
        // Expects 0 to lie below the minimum, so a setting whose range starts at 0, such as
        // screenMargin, cannot simply join this list.
        row("0") << key << QVariant(0) << s->minimum << outside(*s);
        row("negative") << key << QVariant(-5) << s->minimum << outside(*s);
        row("INT_MIN") << key << QVariant(INT_MIN) << s->minimum << outside(*s);
        row("huge") << key << QVariant(100000000) << s->maximum << outside(*s);
        row("INT_MAX - 1") << key << QVariant(INT_MAX - 1) << s->maximum << outside(*s);
        row("INT_MAX") << key << QVariant(INT_MAX) << s->maximum << outside(*s);
        // Too large for any integer type, yet still a number: it goes to the maximum like the
        // other large values, not to the default.
        row("beyond 64 bits") << key << QVariant(QStringLiteral("99999999999999999999999"))
                              << s->maximum << outside(*s);
        // From here on the text has no number to bring into range, so the default is used instead
        // of a bound.
        row("not a number") << key << QVariant(QStringLiteral("fast")) << s->defaultValue
                            << notANumber;
        row("empty") << key << QVariant(QStringLiteral("")) << s->defaultValue << notANumber;
        row("nan") << key << QVariant(QStringLiteral("nan")) << s->defaultValue << notANumber;
        // Leading digits are not enough: 40px does not become 40.
        row("number then text") << key << QVariant(QStringLiteral("40px")) << s->defaultValue
                                << notANumber;
        row("list") << key << QVariant(QStringList{QStringLiteral("1"), QStringLiteral("2")})
                    << s->defaultValue << notANumber;
    }
    // A fraction is rounded and reported with a reason of its own: 700.6 becomes 701 and is stored
    // so.
    QTest::newRow("speed: fraction") << QByteArray("speed") << QVariant(QStringLiteral("700.6"))
                                     << 701 << QStringLiteral("is not a whole number");
    // Spaces around the number are accepted without a warning, and the empty reason means the
    // store must keep them.
    QTest::newRow("speed: spaces")
        << QByteArray("speed") << QVariant(QStringLiteral(" 500 ")) << 500 << QString();
}

void TestDisplaySettings::storedValueIsReadBackInRange()
{
    QFETCH(QByteArray, key);
    QFETCH(QVariant, stored);
    QFETCH(int, used);
    QFETCH(QString, reason);

    QSettings().setValue(key, stored);
    // Read back from the store, as the text in the warning is the stored form. A list of several
    // entries has no string form in QVariant, so its entries are joined: "1" and "2" give "1,2".
    const QString storedText = QSettings().value(key).userType() == QMetaType::QStringList
                                   ? QSettings().value(key).toStringList().join(QLatin1Char(','))
                                   : QSettings().value(key).toString();
    LogCapture capture;
    const std::unique_ptr<QObject> owner = ownerOf(key);

    QCOMPARE(owner->property(key).toInt(), used);
    const QStringList warnings = warningsAbout(capture, key);
    if (reason.isEmpty()) {
        // A value that needs no mending must stay exactly as it was written, not be stored again
        // in another form.
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        QCOMPARE(QSettings().value(key).toString(), storedText);
    } else {
        // Comparing whole lists also shows that there is one warning and no more. The three texts
        // are filled in together and the number then takes the marker left, %4. For the fraction
        // row this gives: Setting "speed": stored value "700.6" is not a whole number, using 701.
        QCOMPARE(warnings,
                 QStringList(QStringLiteral("Setting \"%1\": stored value \"%2\" %3, using %4")
                                 .arg(QLatin1String(key), storedText, reason)
                                 .arg(used)));
        QCOMPARE(QSettings().value(key).toString(), QString::number(used));
    }

    // The mended value is read back as it is by the next run.
    capture.clear();
    const std::unique_ptr<QObject> next = ownerOf(key);
    QCOMPARE(next->property(key).toInt(), used);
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
    // Only a value that is present and wrong gets replaced; the absence of a key must last, so
    // that the default can change later.
    QVERIFY(!QSettings().contains(key));
    // No warning of any kind is allowed here, not just none about this key: a first start has to
    // be quiet.
    QVERIFY(capture.messages(QtWarningMsg).isEmpty());
}

void TestDisplaySettings::storedSwitchIsTrueOrFalse_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("used");
    // "mended" says whether the stored text was replaced by the default, and so whether a warning
    // is due.
    QTest::addColumn<bool>("mended");

    // One switch on by default, one off: what is not an answer gives each
    // its own default.
    for (const BoolSetting *s :
         {&DisplaySettings::positionChecked, &DisplaySettings::clubChecked}) {
        // positionChecked is on by default and clubChecked off, so "off" leaves the first one on
        // and "yes" leaves the second one off.
        const QByteArray key(s->key);
        const bool fallback = s->defaultValue;
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(QByteArray(key + ": " + name).constData());
        };
        row("true") << key << QVariant(QStringLiteral("true")) << true << false;
        row("false") << key << QVariant(QStringLiteral("false")) << false << false;
        // Case does not matter, nor do spaces around the word, and 1 and 0 count as answers as
        // well.
        row("TRUE") << key << QVariant(QStringLiteral("TRUE")) << true << false;
        row("False") << key << QVariant(QStringLiteral("False")) << false << false;
        row("1") << key << QVariant(QStringLiteral("1")) << true << false;
        row("0") << key << QVariant(QStringLiteral("0")) << false << false;
        row("spaces") << key << QVariant(QStringLiteral(" false ")) << false << false;
        // A real bool rather than a text, and the opposite of the default, so that falling back to
        // the default would show.
        row("stored as a switch") << key << QVariant(!fallback) << !fallback << false;
        row("off") << key << QVariant(QStringLiteral("off")) << fallback << true;
        row("no") << key << QVariant(QStringLiteral("no")) << fallback << true;
        row("yes") << key << QVariant(QStringLiteral("yes")) << fallback << true;
        row("garbage") << key << QVariant(QStringLiteral("garbage")) << fallback << true;
        row("empty") << key << QVariant(QStringLiteral("")) << fallback << true;
        // Unlike 1, another number is not taken as true.
        row("2") << key << QVariant(QStringLiteral("2")) << fallback << true;
        row("list") << key << QVariant(QStringList{QStringLiteral("true"), QStringLiteral("0")})
                    << fallback << true;
    }
}

void TestDisplaySettings::storedSwitchIsTrueOrFalse()
{
    QFETCH(QByteArray, key);
    QFETCH(QVariant, stored);
    QFETCH(bool, used);
    QFETCH(bool, mended);

    QSettings().setValue(key, stored);
    // A list is joined with commas to match the warning's text: "true" and "0" appear as "true,0".
    const QString storedText = stored.userType() == QMetaType::QStringList
                                   ? stored.toStringList().join(QLatin1Char(','))
                                   : stored.toString();
    LogCapture capture;
    const std::unique_ptr<QObject> owner = ownerOf(key);

    QCOMPARE(owner->property(key).toBool(), used);
    const QStringList warnings = warningsAbout(capture, key);
    if (mended) {
        const QString usedText = used ? QStringLiteral("true") : QStringLiteral("false");
        QCOMPARE(warnings, QStringList(QStringLiteral("Setting \"%1\": stored value \"%2\" is not "
                                                      "true or false, using %3")
                                           .arg(QLatin1String(key), storedText, usedText)));
        // The word for the value in use replaces the bad text, which is why the next run has
        // nothing to say.
        QCOMPARE(QSettings().value(key).toString(), usedText);
    } else {
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        // An accepted spelling is left alone: "TRUE" stays "TRUE" in the store and is not
        // rewritten as "true".
        QCOMPARE(QSettings().value(key).toString(), storedText);
    }

    // The next run reads the same, and says nothing.
    capture.clear();
    const std::unique_ptr<QObject> next = ownerOf(key);
    QCOMPARE(next->property(key).toBool(), used);
    QVERIFY(warningsAbout(capture, key).isEmpty());
}

void TestDisplaySettings::stepsStayInRange_data()
{
    QTest::addColumn<QByteArray>("key");
    // The bare name without a parameter list, which is what invokeMethod() takes.
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("expected");

    // Values off the steps' grid, one step from a bound: the step stops at the
    // bound instead of leaving the range.
    QTest::newRow("font down from 33")
        << QByteArray("fontRatio") << QByteArray("decFontRatio") << 33 << 30;
    // A step up from 98 by 5 would be 103, and the bound of 100 is used instead.
    QTest::newRow("font up from 98")
        << QByteArray("fontRatio") << QByteArray("incFontRatio") << 98 << 100;
    // Plus lowers the speed's number: 105 less 10 is 95, which is under the minimum of 100.
    QTest::newRow("speed plus from 105")
        << QByteArray("speed") << QByteArray("speedPlus") << 105 << 100;
    QTest::newRow("speed minus from 1995")
        << QByteArray("speed") << QByteArray("speedMinus") << 1995 << 2000;
    QTest::newRow("adverts up from 30")
        << QByteArray("advertLineCount") << QByteArray("incAdvertLineCount") << 30 << 31;
    QTest::newRow("adverts down from 6")
        << QByteArray("advertLineCount") << QByteArray("decAdvertLineCount") << 6 << 5;
}

void TestDisplaySettings::stepsStayInRange()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, slot);
    QFETCH(int, stored);
    QFETCH(int, expected);

    QSettings().setValue(key, stored);
    const std::unique_ptr<QObject> owner = ownerOf(key); // adverts off: the count stays even
    // A value between two steps is still in range, so loading keeps it and does not round it to
    // the nearest step.
    QCOMPARE(owner->property(key).toInt(), stored);
    // False when the owner has no such slot, so a misspelt name in the table fails here and not as
    // a wrong count below.
    QVERIFY(QMetaObject::invokeMethod(owner.get(), slot.constData()));
    QCOMPARE(owner->property(key).toInt(), expected);
    QCOMPARE(QSettings().value(key).toInt(), expected);
}

void TestDisplaySettings::storedPinIsBounded_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("used");

    // Built from the setting's own limit, so this row and the next lie on either side of it.
    const QString longest(DisplaySettings::pinnedServer.maxLength, QLatin1Char('h'));
    QTest::newRow("address") << "192.168.1.10"
                             << "192.168.1.10";
    QTest::newRow("longest host name") << longest << longest;
    // One character too many drops the whole pin. It is not cut as the marquee is, since a
    // shortened host name would name another host.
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
    // The store must agree with the property: a pin that was dropped is also overwritten with an
    // empty text.
    QCOMPARE(QSettings().value("pinnedServer").toString(), used);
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
    // The same three lengths are tried from the store and through the setter, so both ways in must
    // cut at the same place.
    for (const bool stored : {true, false}) {
        const char *how = stored ? "stored" : "set";
        QTest::addRow("%s: the longest", how) << stored << QVariant(longest) << longest;
        QTest::addRow("%s: one longer", how) << stored << QVariant(longest + "y") << longest;
        // The text is one unit over the limit, and the limit falls inside the emoji's pair. Both
        // halves go, so with a limit of 1000 the text left has 999 units.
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

    // A stored text has to be there before the controller is built; one that is set goes through
    // setMarquee() after that.
    if (stored)
        QSettings().setValue("marquee", text);
    LogCapture capture;
    Controller controller(nullptr, noInterfaces);
    if (!stored)
        controller.setMarquee(text.toString());
    QCOMPARE(controller.marquee(), used);
    // The limit is also offered as a property, which must agree with the one applied here.
    QCOMPARE(controller.property("marqueeMaxLength").toInt(), DisplaySettings::marquee.maxLength);

    const QStringList warnings = warningsAbout(capture, "marquee");
    // Only a stored text that gets cut is reported; the setter cuts without a warning. The list
    // row counts as not cut, because a list of two entries gives an empty string here, which is
    // not longer than the text used.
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

// Needs no display: the test runs with a core application, without the GUI classes.
QTEST_GUILESS_MAIN(TestDisplaySettings)
#include "tst_displaysettings.moc"
