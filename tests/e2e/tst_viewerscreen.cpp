#include "isolatedsettings.h"
#include "privatesessionbus.h"
#include "runningprogram.h"
#include "standininhibitors.h"

#include <QtTest>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// The running display keeps the screen on: the session's idle inhibitors see
// it ask at start and release at quit, and an X server whose screen saver
// starts after a minute never starts it while the display shows.
class TestViewerScreen : public QObject
{
    Q_OBJECT

private slots:
    void sessionHeldWhileRunning();
    void xScreenSaverStaysOff();
};

namespace {

constexpr int kTimeoutMs = 30000;
// The viewer's start, its scene loaded, on a busy machine under a sanitizer.
constexpr int kStartMs = 120000;

// An X server of the test's own, its screen saver set to start after a
// minute without input.
class ScreenSaverServer
{
public:
    ScreenSaverServer()
    {
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-s"),
                        QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                        QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1280x720x24")});
        if (!m_server.waitForStarted(kTimeoutMs))
            return;
        const QDeadlineTimer deadline(kTimeoutMs);
        while (!m_server.canReadLine() && m_server.state() == QProcess::Running &&
               !deadline.hasExpired())
            m_server.waitForReadyRead(int(deadline.remainingTime()));
        const QByteArray number = m_server.readLine().trimmed();
        if (number.isEmpty())
            return;
        m_display = ":" + number;
        m_connection = xcb_connect(m_display.constData(), nullptr);
    }
    ~ScreenSaverServer()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
        m_server.terminate();
        m_server.waitForFinished(kTimeoutMs);
    }

    bool isUp() const { return m_connection && !xcb_connection_has_error(m_connection); }
    QByteArray display() const { return m_display; }

    struct State
    {
        bool saverOn = false;
        quint32 msSinceInput = 0;
    };
    State state() const
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        xcb_screensaver_query_info_reply_t *info = xcb_screensaver_query_info_reply(
            m_connection, xcb_screensaver_query_info(m_connection, root), nullptr);
        State state;
        if (info) {
            state.saverOn = info->state == XCB_SCREENSAVER_STATE_ON;
            state.msSinceInput = info->ms_since_user_input;
        }
        std::free(info);
        return state;
    }

private:
    QProcess m_server;
    QByteArray m_display;
    xcb_connection_t *m_connection = nullptr;
};

// The server's screen saver timeout, set by -s 1.
constexpr quint32 kSaverTimeoutMs = 60000;

} // namespace

void TestViewerScreen::sessionHeldWhileRunning()
{
    using SI = StandInInhibitors;
    IsolatedSettings settings;
    PrivateSessionBus bus;
    QVERIFY2(!bus.address().isEmpty(), "no dbus-daemon");
    SI standIns(bus.address());
    QVERIFY(standIns.serve(SI::kFreedesktop));
    QVERIFY(standIns.serve(SI::kGnome));
    bus.makeSessionBus();

    RunningProgram viewer(QStringLiteral(KOLVEN_VIEWER_PATH));
    QVERIFY(viewer.start());
    const auto showLogOnFailure = qScopeGuard([&] {
        if (QTest::currentTestFailed())
            qWarning().noquote() << "viewer's log:\n" << viewer.lines().join(QLatin1Char('\n'));
    });
    QTRY_COMPARE_WITH_TIMEOUT(standIns.calls(SI::kFreedesktop, "Inhibit").size(), 1, kStartMs);
    QTRY_COMPARE_WITH_TIMEOUT(standIns.calls(SI::kGnome, "Inhibit").size(), 1, kTimeoutMs);

    // Released on the way out, before the program ends.
    QCOMPARE(viewer.terminate(), 0);
    QCOMPARE(standIns.calls(SI::kFreedesktop, "UnInhibit").size(), 1);
    QCOMPARE(standIns.calls(SI::kFreedesktop, "UnInhibit").first().cookie,
             standIns.calls(SI::kFreedesktop, "Inhibit").first().cookie);
    QCOMPARE(standIns.calls(SI::kGnome, "Uninhibit").size(), 1);
    QCOMPARE(standIns.calls(SI::kGnome, "Uninhibit").first().cookie,
             standIns.calls(SI::kGnome, "Inhibit").first().cookie);
}

// Beside it, a server left alone shows when the saver starts: the display's
// server must be past that time without input and its saver still off. The
// wait past the server's minute is the point of the test.
void TestViewerScreen::xScreenSaverStaysOff()
{
    IsolatedSettings settings;
    // No session on D-Bus: the X server alone keeps the screen on.
    PrivateSessionBus bus;
    bus.makeSessionBus();
    ScreenSaverServer shown;
    ScreenSaverServer alone;
    QVERIFY(shown.isUp() && alone.isUp());

    qputenv("DISPLAY", shown.display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    RunningProgram viewer(QStringLiteral(KOLVEN_VIEWER_PATH));
    QVERIFY(viewer.start());
    const auto showLogOnFailure = qScopeGuard([&] {
        if (QTest::currentTestFailed())
            qWarning().noquote() << "viewer's log:\n" << viewer.lines().join(QLatin1Char('\n'));
    });
    QTRY_VERIFY_WITH_TIMEOUT(
        viewer.indexOf(QRegularExpression("The screen is kept on by the X server's")) >= 0,
        kStartMs);

    bool shownSaverStarted = false;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const ScreenSaverServer::State state = shown.state();
            shownSaverStarted = shownSaverStarted || state.saverOn;
            return shownSaverStarted ||
                   (alone.state().saverOn && state.msSinceInput > kSaverTimeoutMs + 2000);
        }(),
        3 * kSaverTimeoutMs);
    QVERIFY2(!shownSaverStarted, "the screen saver started while the display showed");
    QVERIFY(viewer.isRunning());
    QCOMPARE(viewer.terminate(), 0);
}

QTEST_GUILESS_MAIN(TestViewerScreen)
#include "tst_viewerscreen.moc"
