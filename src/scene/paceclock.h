#pragma once

#include <QObject>

#include <functional>

// The clock the scrolling list takes its pace from: the time elapsed on the
// monotonic clock, in milliseconds. Qt Quick's animation time is not such a
// clock: the threaded render loops move it on by one refresh interval a
// frame, so that it runs ahead of the wall when frames come faster than the
// screen refreshes (no vsync) and falls behind when they come slower.
//
// In the scene it is the singleton PaceClock of the module Kolven.Scene.
class PaceClock : public QObject
{
    Q_OBJECT

public:
    // Milliseconds from an arbitrary start, never going back.
    using Source = std::function<double()>;

    explicit PaceClock(QObject *parent = nullptr);

    Q_INVOKABLE double elapsedMs() const;

    // Tests put a clock they move in place of the monotonic one; an empty
    // source puts the monotonic clock back.
    static void setSource(Source source);
};
