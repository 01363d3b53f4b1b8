/*
 * Answers with the source set, if there is one, else with milliseconds since the monotonic timer
 * was first read; both are static, shared by every PaceClock.
 */
#include "paceclock.h"

#include <QElapsedTimer>

namespace {

PaceClock::Source &source()
{
    static PaceClock::Source instance;
    return instance;
}

double monotonicMs()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

PaceClock::PaceClock(QObject *parent)
    : QObject(parent)
{}

double PaceClock::elapsedMs() const
{
    return source() ? source()() : monotonicMs();
}

void PaceClock::setSource(Source newSource)
{
    source() = std::move(newSource);
}
