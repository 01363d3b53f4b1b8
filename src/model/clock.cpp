/*
 * Reads the machine's monotonic clock in nanoseconds and hands every caller the same instance,
 * made at the first call.
 */
#include "clock.h"

#include <chrono>

namespace {

class SteadyClock : public Clock
{
public:
    qint64 nowNs() const override
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

} // namespace

const Clock &Clock::steady()
{
    static const SteadyClock clock;
    return clock;
}
