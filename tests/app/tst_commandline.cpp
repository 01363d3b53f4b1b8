/*
 * Checks how a command line becomes an outcome, a text and option values, and how a named profile
 * gets a settings file and a remote port of its own. The parsing cases are table rows run one at a
 * time. The settings cases switch the whole process to a profile, open a plain QSettings, then put
 * the default identity back, because that shared identity decides which file a plain QSettings
 * opens.
 */
#include "app/applicationidentity.h"
#include "app/commandline.h"
#include "app/profile.h"
#include "isolatedsettings.h"
#include "model/displaysettings.h"

#include <QtTest>

using Outcome = CommandLine::Outcome;
Q_DECLARE_METATYPE(CommandLine::Outcome)

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void readsTheOptions_data();
    void readsTheOptions();
    void profilesKeepTheirOwnSettings();
    void profilesClaimPortsOfTheirOwn();

private:
    IsolatedSettings m_settings;
};

void TestCommandLine::readsTheOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("profile");

    const Outcome run = Outcome::Run;
    const Outcome answer = Outcome::Answer;
    const Outcome refuse = Outcome::Refuse;
    // As an expected text this makes no demand, since an empty string is contained in any other.
    const QString none;
    QTest::newRow("nothing") << QStringList{} << run << none << 0 << none;
    QTest::newRow("help") << QStringList{"--help"} << answer << "--profile <NAME>" << 0 << none;
    // Help wins over an earlier error: x is no screen number, yet the outcome is Answer and the
    // screen stays at 0.
    QTest::newRow("help before a bad value")
        << QStringList{"--screen", "x", "-h"} << answer << "--screen <N>" << 0 << none;
    QTest::newRow("version") << QStringList{"--version"} << answer
                             << "kolven-viewer " + ApplicationIdentity::version() + "\n"
                             << 0 << none;
    QTest::newRow("screen and profile")
        << QStringList{"--screen", "2", "--profile=hall-2_b"} << run << none << 2 << "hall-2_b";
    QTest::newRow("verbose") << QStringList{"--verbose"} << run << none << 0 << none;
    QTest::newRow("longest profile name")
        << QStringList{"--profile", QString(32, 'a')} << run << none << 0 << QString(32, 'a');

    QTest::newRow("unknown option")
        << QStringList{"--fullscreen"} << refuse << "fullscreen" << 0 << none;
    QTest::newRow("stray argument") << QStringList{"docs/"} << refuse << "\"docs/\"" << 0 << none;
    QTest::newRow("screen without a value")
        << QStringList{"--screen"} << refuse << "screen" << 0 << none;
    // Zero, a negative number, a word, a fraction and a number too high. A refused value leaves
    // the screen at 0, the same as when none is given.
    for (const char *screen : {"0", "-1", "two", "1.5", "65"}) {
        QTest::addRow("screen %s", screen)
            << QStringList{"--screen", screen} << refuse << "--screen:" << 0 << none;
    }
    // A name becomes part of a file name: nothing that leads out of the
    // settings folder, hides the file or runs away in length.
    for (const QString &name :
         {QStringLiteral("../../etc/x"), QStringLiteral("a/b"), QStringLiteral(".."),
          QStringLiteral(".hidden"), QStringLiteral("hall 2"), QStringLiteral("salle-é"),
          QStringLiteral(""), QString(33, 'a')}) {
        QTest::addRow("profile \"%s\"", qPrintable(name.left(12)))
            << QStringList{"--profile", name} << refuse << "--profile:" << 0 << none;
    }
}

void TestCommandLine::readsTheOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(Outcome, outcome);
    QFETCH(QString, text);

    const CommandLine line = CommandLine::parse(QStringList{"kolven-viewer"} + arguments);
    QCOMPARE(line.outcome, outcome);
    QVERIFY2(line.text.contains(text), qPrintable(line.text));
    QTEST(line.screen, "screen");
    QTEST(line.profile, "profile");
    // The expected value comes from the row's own arguments, so the flag is checked on refused and
    // answered lines too.
    QCOMPARE(line.verbose, arguments.contains("--verbose"));
}

// Each profile reads and writes a file of its own beside the default one.
void TestCommandLine::profilesKeepTheirOwnSettings()
{
    const QString defaultFile = QSettings().fileName();
    // Leaves the profile in use on return. The sync writes the value out before other QSettings
    // objects read the file.
    const auto storeAndRead = [](const QString &profile, int ratio) {
        Profile::use(profile);
        QSettings settings;
        settings.setValue("fontRatio", ratio);
        settings.sync();
        return settings.fileName();
    };
    const QString hall = storeAndRead("hall", 60);
    const QString entrance = storeAndRead("entrance", 80);
    // Without this, the plain QSettings below would open the file of entrance, the last profile
    // used, and find its ratio.
    ApplicationIdentity::apply();

    const QString folder = QFileInfo(defaultFile).absolutePath();
    QCOMPARE(QFileInfo(hall).absolutePath(), folder);
    QCOMPARE(QFileInfo(entrance).absolutePath(), folder);
    QCOMPARE(QFileInfo(hall).fileName(), "KOLVENViewer-hall.conf");
    QCOMPARE(QSettings(hall, QSettings::IniFormat).value("fontRatio").toInt(), 60);
    QCOMPARE(QSettings(entrance, QSettings::IniFormat).value("fontRatio").toInt(), 80);
    QVERIFY(!QSettings().contains("fontRatio"));
}

// The default display keeps the usual port (or the one it stores); each
// profile takes the lowest port nobody else claims, and keeps it.
void TestCommandLine::profilesClaimPortsOfTheirOwn()
{
    m_settings.clear();
    const auto claim = [](const QString &profile) {
        Profile::use(profile);
        const int port = Profile::claimRemotePort();
        ApplicationIdentity::apply();
        return port;
    };
    QCOMPARE(claim("one"), 5481);
    QCOMPARE(claim("two"), 5482);
    // Asked again, one gets its first port back rather than 5483, so a claim outlasts the call
    // that made it.
    QCOMPARE(claim("one"), 5481);

    // A port chosen by hand is kept, and the next profile steers clear of
    // the default display's own choice.
    const auto store = [](const QString &profile, int port) {
        // An empty name stands for the default display, whose identity is already in place because
        // both lambdas end by applying it.
        if (!profile.isEmpty())
            Profile::use(profile);
        QSettings settings;
        DisplaySettings::write(settings, DisplaySettings::remotePort, port);
        settings.sync();
        ApplicationIdentity::apply();
    };
    store(QString(), 5483);
    // 5481 and 5482 belong to one and two, and 5483 to the default display, which leaves 5484 as
    // the lowest free port.
    QCOMPARE(claim("three"), 5484);
    store("two", 6000);
    QCOMPARE(claim("two"), 6000);
    // The move of two to 6000 frees 5482, while one still holds 5481.
    QCOMPARE(claim("four"), 5482);
    QCOMPARE(QSettings().value("remotePort").toInt(), 5483);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
