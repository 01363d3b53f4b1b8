#pragma once

#include <QtGlobal>

#include <functional>

// Milliseconds of a clock that never goes back: what the remote page's limits
// (pairing requests, cool-downs and the band, the log throttle) are timed by.
// Tests pass their own.
using MonotonicClock = std::function<qint64()>;

// `clock`, or the machine's steady clock when `clock` is empty.
MonotonicClock steadyUnlessGiven(MonotonicClock clock);
