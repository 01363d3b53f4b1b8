#include "paceclock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlEngine>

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

void registerPaceClock()
{
    qmlRegisterSingletonType<PaceClock>(
        "Kolven.Scene", 1, 0, "PaceClock",
        [](QQmlEngine *, QJSEngine *) -> QObject * { return new PaceClock; });
}

} // namespace

// Every program that loads the scene has the module, whoever builds its
// engine.
Q_COREAPP_STARTUP_FUNCTION(registerPaceClock)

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
