#include "monotonicclock.h"

#include "model/clock.h"

MonotonicClock steadyUnlessGiven(MonotonicClock clock)
{
    if (clock)
        return clock;
    // The program's one steady clock, which any thread may read.
    return [] { return Clock::steady().nowNs() / 1000000; };
}
