/*
 * Puts a blank override cursor on the application when the stillness timer runs out, and removes
 * it when the mouse is used or the panel opens. Mouse events reach it through an application-wide
 * event filter, and each use restarts the timer unless the panel is open. m_hidden records whether
 * the blank cursor is in place.
 */
#include "pointerhider.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QWindow>

PointerHider::PointerHider(const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_stillTimer(clock, [this] { hide(); })
{}

PointerHider::~PointerHider()
{
    // The override cursor belongs to the application and would otherwise outlast this object.
    show();
}

void PointerHider::start()
{
    qApp->installEventFilter(this);
    if (!m_panelOpen)
        m_stillTimer.startIn(kStillNs);
}

void PointerHider::followPanel(QQuickItem *panel)
{
    if (!panel)
        return;
    // The signal tells only of later changes, so the present state is read first.
    setPanelOpen(panel->isVisible());
    connect(panel, &QQuickItem::visibleChanged, this,
            [this, panel] { setPanelOpen(panel->isVisible()); });
}

void PointerHider::setPanelOpen(bool open)
{
    m_panelOpen = open;
    if (open) {
        m_stillTimer.stop();
        show();
    } else {
        m_stillTimer.startIn(kStillNs);
    }
}

bool PointerHider::eventFilter(QObject *watched, QEvent *event)
{
    // Mouse events reach a window first, then its items: the window's copy
    // is enough.
    if (!watched->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        // A window system may repeat the position it had without a move.
        const QPoint position = static_cast<QMouseEvent *>(event)->globalPos();
        // Until a first position is known, any move counts as use.
        if (m_positionKnown && position == m_lastPosition)
            break;
        m_positionKnown = true;
        m_lastPosition = position;
        pointerUsed();
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        pointerUsed();
        break;
    default:
        break;
    }
    return false;
}

void PointerHider::pointerUsed()
{
    show();
    if (!m_panelOpen)
        m_stillTimer.startIn(kStillNs);
}

void PointerHider::hide()
{
    // Override cursors stack up: a second blank one would remain after show() had restored once.
    if (m_hidden || m_panelOpen)
        return;
    m_hidden = true;
    QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
}

void PointerHider::show()
{
    if (!m_hidden)
        return;
    m_hidden = false;
    QGuiApplication::restoreOverrideCursor();
}
