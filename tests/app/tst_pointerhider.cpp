#include "app/pointerhider.h"
#include "app/scenewiring.h"
#include "programscene.h"
#include "testclock.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <memory>
#include <optional>

// The mouse pointer hides once it has stood still over the display for
// three seconds by the program's clock, shows again at once when used or when
// the panel opens, and every mouse action still reaches the scene. Last,
// what the X server draws: the pointer's image, blank after the delay, shown
// again after a move.
class TestPointerHider : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void hidesWhenStill();
    void use_data();
    void use();
    void openPanelKeepsItShown();
    void programPanelKeepsItShown();
    void mouseActionsReachTheScene();
    void xServerDrawsNoPointer();

private:
    bool pointerHidden() const;
    void checkPanelKeepsItShown(QQuickItem *panel);
    void show(QQuickView &view);

    std::unique_ptr<TestClock> m_clock;
    std::unique_ptr<PointerHider> m_hider;
    std::unique_ptr<QQuickView> m_view;
};

static const qint64 kStillMs = PointerHider::kStillNs / Clock::kNsPerMs;

bool TestPointerHider::pointerHidden() const
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::BlankCursor;
}

void TestPointerHider::init()
{
    m_clock = std::make_unique<TestClock>();
    m_hider = std::make_unique<PointerHider>(*m_clock);
    // A scene that counts its clicks under the whole window, as the
    // display's does to open its panel.
    m_view = std::make_unique<QQuickView>();
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent component(m_view->engine());
    component.setData("import QtQuick 2.7\n"
                      "Rectangle { color: 'black'; property int clicks: 0\n"
                      "  Rectangle { objectName: 'panel'; visible: false; width: 50; height: 50 }\n"
                      "  MouseArea { objectName: 'area'; anchors.fill: parent; hoverEnabled: true\n"
                      "    onClicked: parent.clicks++ } }",
                      QUrl());
    m_view->setContent(QUrl(), &component, component.create());
    QVERIFY(m_view->rootObject());
    m_view->setGeometry(0, 0, 400, 300);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_hider->start();
}

void TestPointerHider::cleanup()
{
    m_hider.reset();
    QVERIFY(!QGuiApplication::overrideCursor());
    m_view.reset();
    m_clock.reset();
}

void TestPointerHider::hidesWhenStill()
{
    m_clock->advanceMs(kStillMs - 1);
    QVERIFY(!pointerHidden());
    m_clock->advanceMs(1);
    QVERIFY(pointerHidden());
    QVERIFY(m_hider->isHidden());
}

void TestPointerHider::use_data()
{
    QTest::addColumn<QEvent::Type>("type");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<bool>("shown");
    // Before each row the pointer stood at (10, 10).
    QTest::newRow("move") << QEvent::MouseMove << QPoint(11, 10) << true;
    QTest::newRow("same place again") << QEvent::MouseMove << QPoint(10, 10) << false;
    QTest::newRow("button") << QEvent::MouseButtonPress << QPoint(10, 10) << true;
    QTest::newRow("wheel") << QEvent::Wheel << QPoint(10, 10) << true;
}

// Used, the pointer shows at once and hides again once still; the same
// place again is no move.
void TestPointerHider::use()
{
    QFETCH(QEvent::Type, type);
    QFETCH(QPoint, position);
    QFETCH(bool, shown);

    const auto send = [&](QEvent::Type eventType, QPoint at) {
        if (eventType == QEvent::Wheel) {
            QWheelEvent wheel(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(m_view.get(), &wheel);
            return;
        }
        const Qt::MouseButton button =
            eventType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent mouse(eventType, at, at, at, button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(m_view.get(), &mouse);
    };
    send(QEvent::MouseMove, QPoint(10, 10));
    m_clock->advanceMs(kStillMs);
    QVERIFY(pointerHidden());

    send(type, position);
    QCOMPARE(!pointerHidden(), shown);
    m_clock->advanceMs(kStillMs);
    QVERIFY(pointerHidden());
}

// While a panel is open the pointer stays shown however long it stands
// still; closed, the pointer hides again after the usual delay.
void TestPointerHider::checkPanelKeepsItShown(QQuickItem *panel)
{
    QVERIFY(panel);
    QVERIFY(!panel->isVisible());
    m_hider->followPanel(panel);
    m_clock->advanceMs(kStillMs);
    QVERIFY(pointerHidden());

    panel->setVisible(true);
    QVERIFY(!pointerHidden());
    m_clock->advanceMs(10 * kStillMs);
    QVERIFY(!pointerHidden());

    panel->setVisible(false);
    m_clock->advanceMs(kStillMs - 1);
    QVERIFY(!pointerHidden());
    m_clock->advanceMs(1);
    QVERIFY(pointerHidden());
}

void TestPointerHider::openPanelKeepsItShown()
{
    checkPanelKeepsItShown(m_view->rootObject()->findChild<QQuickItem *>(QStringLiteral("panel")));
}

// The program's own scene: its panel is found through the wiring.
void TestPointerHider::programPanelKeepsItShown()
{
    ProgramScene scene;
    QQuickWindow *window = scene.show(QSize(800, 600));
    QVERIFY(window);
    checkPanelKeepsItShown(SceneWiring::operatorPanel(window));
}

// A click while the pointer is hidden reaches the scene, and shows it.
void TestPointerHider::mouseActionsReachTheScene()
{
    m_clock->advanceMs(kStillMs);
    QVERIFY(pointerHidden());
    QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QTRY_COMPARE(m_view->rootObject()->property("clicks").toInt(), 1);
    QVERIFY(!pointerHidden());
}

namespace {

// The image of the pointer the X server draws now: whether any pixel of it
// shows, or nothing when it cannot be read.
std::optional<bool> xPointerVisible(xcb_connection_t *connection)
{
    xcb_xfixes_get_cursor_image_reply_t *image = xcb_xfixes_get_cursor_image_reply(
        connection, xcb_xfixes_get_cursor_image(connection), nullptr);
    if (!image)
        return std::nullopt;
    const uint32_t *pixels = xcb_xfixes_get_cursor_image_cursor_image(image);
    const int count = xcb_xfixes_get_cursor_image_cursor_image_length(image);
    bool visible = false;
    for (int i = 0; i < count && !visible; ++i)
        visible = (pixels[i] >> 24) != 0;
    std::free(image);
    return visible;
}

} // namespace

void TestPointerHider::xServerDrawsNoPointer()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server");
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const auto disconnect = qScopeGuard([&] { xcb_disconnect(connection); });
    QVERIFY(!xcb_connection_has_error(connection));
    std::free(xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 4, 0),
                                             nullptr));
    // The arrow a desktop gives a window, whatever the bare server's is.
    m_view->setCursor(Qt::ArrowCursor);

    const auto warp = [&](int x, int y) {
        xcb_warp_pointer(connection, XCB_NONE, xcb_window_t(m_view->winId()), 0, 0, 0, 0, x, y);
        xcb_flush(connection);
    };
    // The move has reached the scene, and the hider with it.
    auto *area = m_view->rootObject()->findChild<QQuickItem *>(QStringLiteral("area"));
    QVERIFY(area);
    warp(100, 100);
    QTRY_COMPARE(QPointF(area->property("mouseX").toReal(), area->property("mouseY").toReal()),
                 QPointF(100, 100));
    QTRY_COMPARE(xPointerVisible(connection), std::optional<bool>(true));

    m_clock->advanceMs(kStillMs);
    QTRY_COMPARE(xPointerVisible(connection), std::optional<bool>(false));

    warp(120, 110);
    QTRY_COMPARE(xPointerVisible(connection), std::optional<bool>(true));
    QVERIFY(!m_hider->isHidden());
}

QTEST_MAIN(TestPointerHider)
#include "tst_pointerhider.moc"
