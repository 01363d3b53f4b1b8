#pragma once

#include <QObject>
#include <QPointer>
#include <QVector>

#include <mutex>

class QQmlApplicationEngine;
class QQuickWindow;

// Frame figures of the scene's window for the scrolling benchmark. Enabled
// only by the environment variable KOLVEN_FRAME_STATS="warm-up ms,measure ms":
// after the warm-up it records every frame swap for the measure's length,
// then logs one line with the frames per second, the longest interval between
// two frames, the process CPU time per frame, the pace the scrolling list
// (the item named "scrollingList") achieved, in milliseconds per row, the
// process's resident memory and the memory its row textures take.
//
// The list stands on whole pixels: slower than a pixel a frame, now and then
// a tick of the animations finds it on the pixel where it stood, and no
// frame is drawn, the picture on screen being the right one. Such a tick (a
// hold) counts as a frame for the intervals, not for the frames per second
// nor the CPU time per frame, and the holds are counted apart. A tick that
// is followed by a frame (something else changed) is no hold.
class FrameStats : public QObject
{
    Q_OBJECT

public:
    static void attachIfRequested(const QQmlApplicationEngine &engine);

    FrameStats(QQuickWindow *window, int warmUpMs, int measureMs);

private:
    void start();
    void stop();
    void recordSwap();
    void followList();
    Q_INVOKABLE void recordTick();
    double rowTexturesMiB() const;

    std::mutex m_mutex; // frames are swapped on the render thread
    bool m_recording = false;
    QVector<qint64> m_swapTimesNs;
    QVector<qint64> m_holdTimesNs; // on the main thread
    double m_tickOffset = -1;
    bool m_lastTickHeld = false;
    qint64 m_startNs = 0;
    qint64 m_cpuStartNs = 0;
    // The list's travel over the measure, in rows, across its wraps, from
    // the first frame of the measure to the last: the pace is that travel
    // over the time between those two frames, not over the measure's, which
    // a slow frame at either end would leave partly uncounted.
    QPointer<QObject> m_list;
    double m_rowsTravelled = 0;
    double m_lastOffset = -1;
    qint64 m_firstFollowNs = 0;
    qint64 m_lastFollowNs = 0;
};
