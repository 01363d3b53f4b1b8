#include "programscene.h"
#include "testclock.h"

#include "remote/remotecontrol.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

// The pairing band in the scene as the program loads it: the operator
// answers the request it shows with the keyboard or the mouse, and the keys
// keep their other meanings around it.
class TestPairingBand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void operatorAnswers_data();
    void operatorAnswers();
    void bandTextIsWhole_data();
    void bandTextIsWhole();
    void openPanelMeansTheOperatorIsThere();
    void devicePageForgetsOneDeviceOrAll();

private:
    QQuickItem *item(const char *name) const;
    Pairing::Ask askFrom(const char *address);
    void type(const QString &keys);
    void click(const char *name);

    // The remote page's clock, which outlives the scene.
    TestClock m_clock;
    std::unique_ptr<ProgramScene> m_scene;
    RemoteControl *m_remote = nullptr;
    QQuickWindow *m_window = nullptr;
    int m_nextAddress = 1;
};

void TestPairingBand::initTestCase()
{
    m_scene = std::make_unique<ProgramScene>(m_clock);
    m_remote = &m_scene->remote();
    m_window = m_scene->show(QSize(1280, 720));
    QVERIFY(m_window);
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestPairingBand::init()
{
    // Nothing left waiting from the test before, and the band free to show
    // a new request unattended.
    for (const Pairing::Request &request : m_remote->pairing()->waitingRequests())
        m_remote->pairing()->refuse(request.id);
    m_clock.advanceMs(Pairing::kUnattendedBandIntervalMs);
    item("configPanel")->setVisible(false);
    item("escCheck")->setVisible(false);
    item("appView")->forceActiveFocus();
}

void TestPairingBand::cleanupTestCase()
{
    m_scene.reset();
}

QQuickItem *TestPairingBand::item(const char *name) const
{
    if (qstrcmp(name, "appView") == 0)
        return m_window->contentItem()->childItems().constFirst();
    return m_window->findChild<QQuickItem *>(QLatin1String(name));
}

// A delegate of a view, found among the view's items: it is no child object
// of the window.
static QQuickItem *visualChild(QQuickItem *root, const QString &name)
{
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = visualChild(child, name))
            return found;
    }
    return nullptr;
}

// Each request from another address, clear of the interval between two.
Pairing::Ask TestPairingBand::askFrom(const char *)
{
    const QString address = QStringLiteral("192.168.7.%1").arg(m_nextAddress++);
    return m_remote->pairing()->ask(QHostAddress(address), QStringLiteral("Safari, iPhone"));
}

// Digits, with "k" before a digit for the keypad's, "<" for Backspace, "R"
// for Return, "E" for the keypad's Enter, "X" for Escape.
void TestPairingBand::type(const QString &keys)
{
    for (int i = 0; i < keys.size(); ++i) {
        const QChar key = keys.at(i);
        if (key == QLatin1Char('k')) {
            const QChar digit = keys.at(++i);
            QTest::keyClick(m_window, Qt::Key(Qt::Key_0 + digit.digitValue()), Qt::KeypadModifier);
        } else if (key.isDigit()) {
            QTest::keyClick(m_window, Qt::Key(Qt::Key_0 + key.digitValue()));
        } else if (key == QLatin1Char('<')) {
            QTest::keyClick(m_window, Qt::Key_Backspace);
        } else if (key == QLatin1Char('R')) {
            QTest::keyClick(m_window, Qt::Key_Return);
        } else if (key == QLatin1Char('E')) {
            QTest::keyClick(m_window, Qt::Key_Enter, Qt::KeypadModifier);
        } else if (key == QLatin1Char('X')) {
            QTest::keyClick(m_window, Qt::Key_Escape);
        }
    }
}

void TestPairingBand::click(const char *name)
{
    QQuickItem *button = item(name);
    QVERIFY(button);
    const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
}

void TestPairingBand::operatorAnswers_data()
{
    QTest::addColumn<bool>("panelOpen");
    // What the operator does: "C" stands for the phone's code, "H" for the
    // other device's, "W" for a code nobody has, "F" for the phone's first
    // five digits and "L" for its last, "Accept" and "Refuse" for a click on
    // the buttons.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("phone");   // the phone's claim afterwards
    QTest::addColumn<int>("hostile"); // the other device's

    const int paired = int(Pairing::Claim::Paired);
    const int refused = int(Pairing::Claim::Refused);
    const int waiting = int(Pairing::Claim::Waiting);
    QTest::newRow("the phone's code, Return") << false << "CR" << paired << waiting;
    QTest::newRow("the phone's code on the keypad, Enter") << false << "kCE" << paired << waiting;
    QTest::newRow("the phone's code, panel open") << true << "CR" << paired << waiting;
    QTest::newRow("a typo mended with Backspace") << false << "F9<LR" << paired << waiting;
    QTest::newRow("the phone's code, click on Valider") << false << "C Accept" << paired << waiting;
    QTest::newRow("Return alone") << false << "R" << waiting << waiting;
    QTest::newRow("Return alone, panel open") << true << "RER" << waiting << waiting;
    QTest::newRow("click on Valider alone") << false << "Accept" << waiting << waiting;
    QTest::newRow("five digits") << false << "FR" << waiting << waiting;
    QTest::newRow("a wrong code") << false << "WR" << waiting << waiting;
    QTest::newRow("the other device's code") << true << "HR" << waiting << paired;
    QTest::newRow("Escape refuses the request shown") << false << "X" << waiting << refused;
    QTest::newRow("Escape after digits clears them") << true << "1X CR" << paired << waiting;
    QTest::newRow("click on Refuser") << true << "Refuse" << waiting << refused;
}

// A device asks just before the organiser's phone, with the same browser,
// and the band shows it; only the code typed picks what is accepted.
void TestPairingBand::operatorAnswers()
{
    QFETCH(bool, panelOpen);
    QFETCH(QString, answer);
    QFETCH(int, phone);
    QFETCH(int, hostile);

    if (panelOpen) {
        QTest::keyClick(m_window, Qt::Key_X);
        QVERIFY(item("configPanel")->isVisible());
    }
    const Pairing::Ask hostileAsk = askFrom("");
    const Pairing::Ask phoneAsk = askFrom("");
    QCOMPARE(phoneAsk.outcome, Pairing::AskOutcome::Waiting);
    QQuickItem *band = item("pairingBand");
    QTRY_VERIFY(band->isVisible());
    QCOMPARE(band->property("request").toMap().value("id").toULongLong(),
             m_remote->pairing()->waitingRequests().constFirst().id);
    // The band never shows a code to copy, whole or in two groups. (Three
    // digits alone could be part of the address, by chance.)
    for (const char *name : {"pairingDevice", "pairingAddress", "pairingNotice"}) {
        const QString text = item(name)->property("text").toString();
        for (const QString &code : {phoneAsk.code, hostileAsk.code}) {
            const QRegularExpression shown(code.left(3) + QStringLiteral("\\D{0,2}") + code.mid(3));
            QVERIFY2(!shown.match(text).hasMatch(), qPrintable(text));
        }
    }
    m_clock.advanceMs(Pairing::kBandGuardMs);
    QTRY_VERIFY(band->property("settled").toBool());

    QString wrong = phoneAsk.code;
    while (wrong == phoneAsk.code || wrong == hostileAsk.code)
        wrong = QString::number((wrong.toInt() + 1) % 1000000).rightJustified(6, '0');
    QString keypadCode;
    for (const QChar digit : phoneAsk.code)
        keypadCode += QLatin1Char('k') + digit;
    const QStringList steps = answer.split(QLatin1Char(' '));
    for (const QString &step : steps) {
        if (step == QLatin1String("Accept") || step == QLatin1String("Refuse")) {
            click(step == QLatin1String("Accept") ? "pairingAccept" : "pairingRefuse");
            continue;
        }
        QString keys = step;
        keys.replace(QLatin1String("kC"), keypadCode)
            .replace(QLatin1Char('C'), phoneAsk.code)
            .replace(QLatin1Char('H'), hostileAsk.code)
            .replace(QLatin1Char('W'), wrong)
            .replace(QLatin1Char('F'), phoneAsk.code.left(5))
            .replace(QLatin1Char('L'), phoneAsk.code.right(1));
        type(keys);
    }
    QByteArray token;
    QCOMPARE(int(m_remote->pairing()->claim(phoneAsk.ticket, &token)), phone);
    QCOMPARE(int(m_remote->pairing()->claim(hostileAsk.ticket, &token)), hostile);
    if (phone == int(Pairing::Claim::Waiting) && hostile == int(Pairing::Claim::Waiting))
        QVERIFY(!item("pairingNotice")->property("text").toString().isEmpty());

    // The keys answered the band and did nothing else: no quit banner, the
    // panel as it was.
    QVERIFY(!item("escCheck")->isVisible());
    QCOMPARE(item("configPanel")->isVisible(), panelOpen);
    // With no request shown, the keys mean again what they meant.
    for (const Pairing::Request &request : m_remote->pairing()->waitingRequests())
        m_remote->pairing()->refuse(request.id);
    QTRY_VERIFY(!band->isVisible());
    QTest::keyClick(m_window, Qt::Key_Escape);
    QCOMPARE(item("configPanel")->isVisible(), false);
    if (!panelOpen)
        QVERIFY(item("escCheck")->isVisible());
}

void TestPairingBand::bandTextIsWhole_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1280 x 720") << QSize(1280, 720);
    QTest::newRow("1280 x 1024") << QSize(1280, 1024);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080);
}

// The longest browser name and a full IPv6 address, each whole inside the
// band, with other requests waiting and a notice shown.
void TestPairingBand::bandTextIsWhole()
{
    QFETCH(QSize, size);

    m_window->resize(size);
    QTRY_COMPARE(m_window->contentItem()->width(), qreal(size.width()));
    QTest::keyClick(m_window, Qt::Key_X);
    Pairing *pairing = m_remote->pairing();
    // Each row from a /64 of its own: the one before was refused.
    const QString address =
        QStringLiteral("2001:db8:1234:%1:9abc:def0:1234:5678").arg(0x5000 + m_nextAddress++, 0, 16);
    QCOMPARE(
        pairing->ask(QHostAddress(address), QStringLiteral("Samsung Internet, Android")).outcome,
        Pairing::AskOutcome::Waiting);
    askFrom("");
    QQuickItem *band = item("pairingBand");
    QTRY_VERIFY(band->isVisible());
    type(QStringLiteral("12R"));
    QVERIFY(item("pairingNotice")->property("text").toString().startsWith("Tapez d'abord"));

    const QString device = item("pairingDevice")->property("text").toString();
    QVERIFY(device.endsWith(QLatin1String("Samsung Internet, Android")));
    QVERIFY(item("pairingAddress")->property("text").toString().endsWith(address));
    QVERIFY(item("pairingOthers")->isVisible());
    QList<QQuickItem *> pending{band};
    while (!pending.isEmpty()) {
        QQuickItem *child = pending.takeLast();
        pending += child->childItems();
        if (!child->isVisible())
            continue;
        const QRectF inBand = child->mapRectToItem(band, child->boundingRect());
        QVERIFY2(inBand.left() >= 0 && inBand.right() <= band->width(),
                 qPrintable(child->property("text").toString()));
        if (child->property("truncated").isValid()) {
            QVERIFY(!child->property("truncated").toBool());
            QVERIFY2(child->width() >= child->property("implicitWidth").toReal(),
                     qPrintable(child->property("text").toString()));
        }
    }
    QTest::keyClick(m_window, Qt::Key_X);
    m_window->resize(1280, 720);
}

void TestPairingBand::openPanelMeansTheOperatorIsThere()
{
    Pairing *pairing = m_remote->pairing();
    QVERIFY(!pairing->operatorPresent());
    QTest::keyClick(m_window, Qt::Key_X);
    QVERIFY(pairing->operatorPresent());
    QTest::keyClick(m_window, Qt::Key_X);
    QVERIFY(!pairing->operatorPresent());
}

void TestPairingBand::devicePageForgetsOneDeviceOrAll()
{
    Pairing *pairing = m_remote->pairing();
    pairing->forgetAllDevices(); // those the tests before paired
    for (int i = 0; i < 3; ++i) {
        const Pairing::Ask asked = askFrom("");
        QVERIFY(pairing->accept(pairing->waitingRequests().constLast().id));
        QByteArray token;
        QCOMPARE(pairing->claim(asked.ticket, &token), Pairing::Claim::Paired);
    }
    QTRY_COMPARE(item("deviceList")->property("count").toInt(), 3);
    // Every device is in sight on its page, not one at a time.
    QVERIFY(item("deviceList")->property("contentHeight").toReal() <= item("deviceList")->height());
    const QString second = pairing->deviceList().at(1).toMap().value("id").toString();

    // The devices have a page of their own in the panel; Right twice picks
    // the second device.
    QTest::keyClick(m_window, Qt::Key_X);
    QQuickItem *tab = visualChild(item("tabSelector"), QStringLiteral("tab4"));
    QVERIFY(tab);
    QTest::mouseClick(m_window, Qt::LeftButton, {},
                      tab->mapToScene(QPointF(tab->width() / 2, tab->height() / 2)).toPoint());
    QTRY_VERIFY(item("devicePanel")->hasActiveFocus());
    QTest::keyClick(m_window, Qt::Key_Right);
    QTest::keyClick(m_window, Qt::Key_Right);
    QTest::keyClick(m_window, Qt::Key_Delete);
    QCOMPARE(pairing->pairedDeviceCount(), 2);
    for (const QVariant &device : pairing->deviceList())
        QVERIFY(device.toMap().value("id").toString() != second);
    // With none picked, Delete forgets them all.
    QTest::keyClick(m_window, Qt::Key_Delete);
    QCOMPARE(pairing->pairedDeviceCount(), 0);
    QTest::keyClick(m_window, Qt::Key_X);
}

QTEST_MAIN(TestPairingBand)
#include "tst_pairingband.moc"
