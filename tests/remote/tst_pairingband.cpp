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
    void openPanelMeansTheOperatorIsThere();
    void devicePageForgetsOneDeviceOrAll();

private:
    QQuickItem *item(const char *name) const;
    Pairing::Ask askFrom(const char *address);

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

void TestPairingBand::operatorAnswers_data()
{
    QTest::addColumn<bool>("panelOpen");
    QTest::addColumn<QString>("answer"); // a key, or a button to click
    QTest::addColumn<int>("claim");

    const int paired = int(Pairing::Claim::Paired);
    const int refused = int(Pairing::Claim::Refused);
    QTest::newRow("Return") << false << "Return" << paired;
    QTest::newRow("keypad Enter") << false << "Enter" << paired;
    QTest::newRow("Escape") << false << "Escape" << refused;
    QTest::newRow("Return, panel open") << true << "Return" << paired;
    QTest::newRow("Escape, panel open") << true << "Escape" << refused;
    QTest::newRow("click on Accepter") << false << "pairingAccept" << paired;
    QTest::newRow("click on Refuser") << true << "pairingRefuse" << refused;
}

void TestPairingBand::operatorAnswers()
{
    QFETCH(bool, panelOpen);
    QFETCH(QString, answer);
    QFETCH(int, claim);

    if (panelOpen) {
        QTest::keyClick(m_window, Qt::Key_X);
        QVERIFY(item("configPanel")->isVisible());
    }
    const Pairing::Ask asked = askFrom("");
    QCOMPARE(asked.outcome, Pairing::AskOutcome::Waiting);
    QQuickItem *band = item("pairingBand");
    QTRY_VERIFY(band->isVisible());
    QCOMPARE(item("pairingCode")->property("text").toString().remove(QLatin1Char(' ')), asked.code);
    QTRY_VERIFY(band->property("settled").toBool());

    if (answer == QLatin1String("Return"))
        QTest::keyClick(m_window, Qt::Key_Return);
    else if (answer == QLatin1String("Enter"))
        QTest::keyClick(m_window, Qt::Key_Enter, Qt::KeypadModifier);
    else if (answer == QLatin1String("Escape"))
        QTest::keyClick(m_window, Qt::Key_Escape);
    else {
        QQuickItem *button = item(qPrintable(answer));
        QVERIFY(button);
        const QPointF centre =
            button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    }
    QTRY_VERIFY(!band->isVisible());
    QByteArray token;
    QCOMPARE(int(m_remote->pairing()->claim(asked.ticket, &token)), claim);

    // The key answered the request and did nothing else: no quit banner,
    // the panel as it was, the row height as it was.
    QVERIFY(!item("escCheck")->isVisible());
    QCOMPARE(item("configPanel")->isVisible(), panelOpen);
    // With no request shown, the keys mean again what they meant.
    QTest::keyClick(m_window, Qt::Key_Escape);
    QCOMPARE(item("configPanel")->isVisible(), false);
    if (!panelOpen)
        QVERIFY(item("escCheck")->isVisible());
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
