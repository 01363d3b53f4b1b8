#pragma once

#include "clock/clocktimer.h"

#include <QObject>
#include <QPoint>

class QQuickItem;

// Hides the mouse pointer once it has stood still for a while over the
// display, and shows it again as soon as it moves or a button or the wheel is
// used, in any of the program's windows, or the operator's panel opens: the
// audience never sees an arrow left over a name, the operator always sees it
// when using the mouse. It only watches: every mouse action goes on to the
// scene as before.
class PointerHider : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kStillNs = 3000 * Clock::kNsPerMs;

    explicit PointerHider(const Clock &clock, QObject *parent = nullptr);
    // Shows the pointer again.
    ~PointerHider() override;

    // Starts watching the application's windows; the pointer hides after
    // kStillNs unless it moves.
    void start();
    // Keeps the pointer shown for as long as `panel` is visible.
    void followPanel(QQuickItem *panel);
    bool isHidden() const { return m_hidden; }

public slots:
    void setPanelOpen(bool open);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pointerUsed();
    void hide();
    void show();

    ClockTimer m_stillTimer;
    QPoint m_lastPosition;
    bool m_positionKnown = false;
    bool m_hidden = false;
    bool m_panelOpen = false;
};
