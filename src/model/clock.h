#pragma once

#include <QtGlobal>

// The time the model's timers go by: the steady clock of the machine, or one
// a test sets.
class Clock
{
public:
    virtual ~Clock() = default;
    // Nanoseconds since a fixed point; never goes back.
    virtual qint64 nowNs() const = 0;

    static const Clock &steady();
};
