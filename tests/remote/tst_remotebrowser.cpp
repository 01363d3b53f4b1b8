#include "programscene.h"
#include "webdriver.h"

#include "controller/controller.h"
#include "model/listmodel.h"
#include "model/settingsstore.h"
#include "remote/remotecontrol.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

// A phone's browser (Debian's Chromium, headless, on loopback) against the
// display as the program builds it: the organiser asks to pair on the phone
// and types the code the phone shows at the display, then Return;
// changes the speed and a column switch and sees the display follow; a
// change on the display reaches the page. The page names the settings and
// writes their figures as the display's panel does, and builds a working
// control for every setting the display describes to it.
class TestRemoteBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pairWithTheOperatorsAccept();
    void pageWritesWhatThePanelWrites_data();
    void pageWritesWhatThePanelWrites();
    void messageLimitIsExplained();
    void pageChangesTheDisplay();
    void displayChangesReachThePage();
    void everyDescribedControlWorks_data();
    void everyDescribedControlWorks();

private:
    QObject *sceneItem(const char *name) const;
    QImage picture() const;

    std::unique_ptr<ProgramScene> m_scene;
    ListModel *m_listModel = nullptr;
    Controller *m_controller = nullptr;
    RemoteControl *m_remote = nullptr;
    QQuickWindow *m_window = nullptr;
    std::unique_ptr<WebDriver> m_browser;
};

void TestRemoteBrowser::initTestCase()
{
    m_scene = std::make_unique<ProgramScene>();
    m_listModel = &m_scene->listModel();
    m_controller = &m_scene->controller();
    m_remote = &m_scene->remote();
    QVERIFY(m_remote->startOn(QHostAddress::LocalHost, 0));
    m_window = m_scene->show(QSize(1280, 720));
    QVERIFY(m_window);

    QFile sample(QStringLiteral(":/json/democontent.json"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    m_listModel->processJsonDocument(QJsonDocument::fromJson(sample.readAll()));
    m_controller->connected();
    // A still list, so that a picture taken twice differs only by the change.
    sceneItem("scrollingList")->setProperty("scroll", false);

    m_browser = std::make_unique<WebDriver>();
    QVERIFY2(m_browser->start(390, 844), qPrintable(m_browser->error()));
    QVERIFY2(m_browser->open(QStringLiteral("http://127.0.0.1:%1/").arg(m_remote->port())),
             qPrintable(m_browser->error()));
}

void TestRemoteBrowser::cleanupTestCase()
{
    m_browser.reset();
    m_scene.reset();
}

QObject *TestRemoteBrowser::sceneItem(const char *name) const
{
    if (QObject *found = m_window->findChild<QObject *>(QLatin1String(name)))
        return found;
    return ProgramScene::findItem(m_window->contentItem(), QLatin1String(name));
}

QImage TestRemoteBrowser::picture() const
{
    return m_window->grabWindow();
}

void TestRemoteBrowser::pairWithTheOperatorsAccept()
{
    Pairing *pairing = m_remote->pairing();
    QTRY_VERIFY2_WITH_TIMEOUT(m_browser->isDisplayed(QStringLiteral("#askPairing")),
                              qPrintable(m_browser->error()), 20000);
    QVERIFY(!m_browser->isDisplayed(QStringLiteral("#remote")));

    QVERIFY(m_browser->click(QStringLiteral("#askPairing")));
    QTRY_COMPARE_WITH_TIMEOUT(pairing->waitingCount(), 1, 10000);
    QObject *band = sceneItem("pairingBand");
    QVERIFY(band);
    QTRY_VERIFY(band->property("visible").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(m_browser->isDisplayed(QStringLiteral("#pairCode")), 10000);
    // The code is on the phone only: the big screen names the phone.
    const QString shownCode = m_browser->text(QStringLiteral("#pairCode"));
    const QString code = QString(shownCode).remove(QLatin1Char(' '));
    QCOMPARE(code, pairing->waitingRequests().constFirst().code);
    QVERIFY(
        sceneItem("pairingDevice")->property("text").toString().contains(QStringLiteral("Chrome")));
    QCOMPARE(sceneItem("pairingAddress")->property("text").toString(),
             QStringLiteral("depuis 127.0.0.1"));

    // Return alone accepts nothing; the organiser types the phone's code.
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QTest::keyClick(m_window, Qt::Key_Return);
    QCOMPARE(pairing->waitingCount(), 1);
    QVERIFY(band->property("notice").toString().startsWith(QStringLiteral("Tapez d'abord")));
    for (const QChar digit : code.left(4))
        QTest::keyClick(m_window, Qt::Key(Qt::Key_0 + digit.digitValue()));

    // The pictures of the request on both screens for the README.
    QTRY_COMPARE(sceneItem("pairingTyped")->property("text").toString(),
                 shownCode.left(5) + QStringLiteral("··"));
    QVERIFY(picture().save(QDir::current().filePath(QStringLiteral("pairing-screen.png"))));
    QFile phoneShot(QDir::current().filePath(QStringLiteral("pairing-phone.png")));
    QVERIFY(phoneShot.open(QIODevice::WriteOnly));
    QVERIFY(phoneShot.write(m_browser->screenshot()) > 0);
    phoneShot.close();

    for (const QChar digit : code.mid(4))
        QTest::keyClick(m_window, Qt::Key(Qt::Key_0 + digit.digitValue()));
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(pairing->pairedDeviceCount(), 1, 10000);
    QTRY_VERIFY(!band->property("visible").toBool());
    QVERIFY(!sceneItem("configPanel")->property("visible").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(m_browser->isDisplayed(QStringLiteral("#remote")), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->text(QStringLiteral("#title")), m_listModel->title(),
                              10000);
    // The document's type and the choice of types, named as the display names them.
    QCOMPARE(m_browser->text(QStringLiteral("#documentType")), QStringLiteral("Classement"));
    QCOMPARE(m_browser->text(QStringLiteral("#types"))
                 .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts),
             QStringList({"Classements", "Positions", "Matchs"}));

    // The phone-sized picture of the page for the README.
    const QString shot = QDir::current().filePath(QStringLiteral("remote-phone.png"));
    QFile file(shot);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(m_browser->screenshot()) > 0);
}

void TestRemoteBrowser::pageWritesWhatThePanelWrites_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("panel");
    const auto stepper = [](const char *setting, const char *panelRow) {
        const QString row = QStringLiteral(".stepper[data-setting=%1] ").arg(setting);
        const QString item = QString::fromLatin1(panelRow);
        QTest::addRow("%s label", setting) << row + "span.label" << item + "Label";
        QTest::addRow("%s figure", setting) << row + "span.value" << item + "Value";
    };
    stepper("speed", "speed");
    stepper("rowHeight", "height");
    stepper("fontRatio", "font");
    stepper("screenMargin", "margin");
    stepper("highlightSeconds", "highlight");
    stepper("advertLineCount", "advertLineCount");
    const auto box = [](const char *setting, const char *panelBox) {
        QTest::addRow("%s", setting) << QStringLiteral("input[data-setting=%1] + span").arg(setting)
                                     << QString::fromLatin1(panelBox);
    };
    box("progressChecked", "progressCheck");
    box("trendChecked", "trendCheck");
    box("positionChecked", "positionCheck");
    box("clubChecked", "clubCheck");
    box("columnHeadings", "headingsCheck");
    box("displayMarquee", "marqueeCheckbox");
    box("displayAdvert", "advertCheckbox");
}

void TestRemoteBrowser::pageWritesWhatThePanelWrites()
{
    QFETCH(QString, page);
    QFETCH(QString, panel);
    const QString shown = sceneItem(qPrintable(panel))->property("text").toString();
    QVERIFY(!shown.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->text(page), shown, 10000);
}

void TestRemoteBrowser::messageLimitIsExplained()
{
    const QString notice = QStringLiteral("#marqueeLimit");
    QVERIFY(!m_browser->isDisplayed(notice));
    // A message at the limit, from the panel: the page says why it takes no
    // more, in the panel's words.
    const QString message = m_controller->marquee();
    m_controller->setMarquee(QString(m_controller->marqueeMaxLength(), QLatin1Char('A')));
    QTRY_VERIFY_WITH_TIMEOUT(m_browser->isDisplayed(notice), 10000);
    QCOMPARE(m_browser->text(notice), sceneItem("marqueeLimit")->property("text").toString());
    m_controller->setMarquee(message);
    QTRY_VERIFY_WITH_TIMEOUT(!m_browser->isDisplayed(notice), 10000);
}

void TestRemoteBrowser::pageChangesTheDisplay()
{
    QObject *list = sceneItem("scrollingList");
    const QString speedFigure = QStringLiteral(".stepper[data-setting=speed] .value");
    QCOMPARE(m_controller->speed(), 700);
    QCOMPARE(m_browser->text(speedFigure), QStringLiteral("143"));
    // "+" is a faster list, as on the panel: a shorter step, a higher figure.
    QVERIFY(m_browser->click(QStringLiteral(".stepper[data-setting=speed] button:last-of-type")));
    QTRY_COMPARE_WITH_TIMEOUT(m_controller->speed(), 690, 10000);
    QCOMPARE(list->property("duration").toInt(), 690);
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->text(speedFigure), QStringLiteral("145"), 10000);

    // The 1280-pixel window draws rows no taller than the scene's ceiling
    // for its width: the page offers no more.
    const int ceiling = m_listModel->rowHeightCeiling();
    QVERIFY2(ceiling > 20 && ceiling < 150, qPrintable(QString::number(ceiling)));
    const QString heightPlus = QStringLiteral(".stepper[data-setting=rowHeight] .plus");
    m_listModel->setRowHeight(150);
    QTRY_VERIFY_WITH_TIMEOUT(m_browser->property(heightPlus, QStringLiteral("disabled")).toBool(),
                             10000);
    QCOMPARE(m_browser->text(QStringLiteral(".stepper[data-setting=rowHeight] .value")),
             QString::number(ceiling));
    QVERIFY(m_browser->click(QStringLiteral(".stepper[data-setting=rowHeight] .minus")));
    QTRY_COMPARE_WITH_TIMEOUT(m_listModel->rowHeight(), ceiling - 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_browser->property(heightPlus, QStringLiteral("disabled")).toBool(),
                             10000);

    // The message field takes what the panel takes.
    QCOMPARE(m_browser->property(QStringLiteral("#marquee"), QStringLiteral("maxLength")).toInt(),
             1000);

    // The club column, on rows low enough to hold it, and nothing else
    // moving: the picture changes by the column alone.
    m_listModel->setRowHeight(30);
    m_controller->setDisplayMarquee(false);
    QImage before = picture();
    QTRY_VERIFY((before = picture()) == picture());
    QVERIFY(!m_controller->clubChecked());
    QVERIFY(m_browser->click(QStringLiteral("input[data-setting=clubChecked]")));
    QTRY_VERIFY_WITH_TIMEOUT(m_controller->clubChecked(), 10000);
    QVERIFY(list->property("clubVisible").toBool());
    QTRY_VERIFY(picture() != before);
    m_controller->setDisplayMarquee(true);

    // Full screen on and off, remembered for the next start: a switch that
    // only the page shows, named all the same.
    QCOMPARE(m_browser->text(QStringLiteral("input[data-setting=fullScreen] + span")),
             QStringLiteral("Plein écran"));
    QVERIFY(m_browser->click(QStringLiteral("input[data-setting=fullScreen]")));
    QTRY_VERIFY_WITH_TIMEOUT(m_controller->fullScreen(), 10000);
    QTRY_COMPARE(m_window->visibility(), QWindow::FullScreen);
    QVERIFY(m_browser->click(QStringLiteral("input[data-setting=fullScreen]")));
    QTRY_VERIFY_WITH_TIMEOUT(!m_controller->fullScreen(), 10000);
    QTRY_VERIFY(m_window->visibility() != QWindow::FullScreen);
}

void TestRemoteBrowser::displayChangesReachThePage()
{
    // The operator's keys on the display; the page polls its state.
    m_controller->settings().minus(QStringLiteral("fontRatio"));
    QTRY_COMPARE_WITH_TIMEOUT(
        m_browser->text(QStringLiteral(".stepper[data-setting=fontRatio] .value")),
        sceneItem("fontValue")->property("text").toString(), 10000);
    QCOMPARE(m_browser->text(QStringLiteral(".stepper[data-setting=fontRatio] .value")),
             QStringLiteral("85%"));
    m_controller->setClubChecked(false);
    QTRY_VERIFY_WITH_TIMEOUT(
        !m_browser->isSelected(QStringLiteral("input[data-setting=clubChecked]")), 10000);
}

void TestRemoteBrowser::everyDescribedControlWorks_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("previous"); // the control before it in its section

    const QJsonArray controls = m_remote->api().state().value(QStringLiteral("controls")).toArray();
    QVERIFY(!controls.isEmpty());
    QHash<QString, QString> lastOfSection;
    for (const QJsonValue &value : controls) {
        const QJsonObject control = value.toObject();
        const QString key = control.value(QLatin1String("key")).toString();
        const QString section = control.value(QLatin1String("section")).toString();
        QTest::newRow(qPrintable(key))
            << key << control.value(QLatin1String("kind")).toString() << section
            << control.value(QLatin1String("grouped")).toBool()
            << control.value(QLatin1String("label")).toString() << lastOfSection.value(section);
        lastOfSection.insert(section, key);
    }
}

// Each control stands in its section after the one before it, named by the
// display; "+" (or "−" at the top) changes its number, a click switches its
// switch, and the page shows the new value.
void TestRemoteBrowser::everyDescribedControlWorks()
{
    QFETCH(QString, key);
    QFETCH(QString, kind);
    QFETCH(QString, section);
    QFETCH(bool, grouped);
    QFETCH(QString, label);
    QFETCH(QString, previous);

    const QString in = QStringLiteral("[data-section=%1]").arg(section);
    const QString built = m_browser->property(in, QStringLiteral("innerHTML")).toString();
    const auto place = [&built](const QString &setting) {
        return built.indexOf(QStringLiteral("data-setting=\"%1\"").arg(setting));
    };
    QVERIFY(place(key) >= 0);
    if (!previous.isEmpty())
        QVERIFY(place(previous) < place(key));

    SettingsStore &store = m_controller->settings();
    const QVariant before = store.value(key);
    if (kind == QLatin1String("stepper")) {
        const QString row = in + QStringLiteral(" > .stepper[data-setting=%1] ").arg(key);
        QCOMPARE(m_browser->text(row + "span.label"), label);
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->text(row + "span.value"), store.valueText(key), 10000);
        const bool up = !m_browser->property(row + ".plus", QStringLiteral("disabled")).toBool();
        const int target = m_remote->api()
                               .state()
                               .value(QStringLiteral("steps"))
                               .toObject()
                               .value(key)
                               .toObject()
                               .value(QLatin1String(up ? "plus" : "minus"))
                               .toInt();
        QVERIFY(target != before.toInt());
        QVERIFY(m_browser->click(row + (up ? ".plus" : ".minus")));
        QTRY_COMPARE_WITH_TIMEOUT(store.value(key).toInt(), target, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->text(row + "span.value"), store.valueText(key), 10000);
    } else {
        QCOMPARE(kind, QStringLiteral("switch"));
        // Beside the other switches of the panel's settings page, or a line
        // of its own.
        const QString box = in + (grouped ? " > .switches > label > " : " > label.switch > ") +
                            QStringLiteral("input[data-setting=%1]").arg(key);
        QCOMPARE(m_browser->text(box + " + span"), label);
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->isSelected(box), before.toBool(), 10000);
        QVERIFY(m_browser->click(box));
        QTRY_COMPARE_WITH_TIMEOUT(store.value(key), QVariant(!before.toBool()), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->isSelected(box), !before.toBool(), 10000);
    }
    store.set(key, before);
}

QTEST_MAIN(TestRemoteBrowser)
#include "tst_remotebrowser.moc"
