/*
 * Reads the standard steady clock, which does not jump when the system time is set.
 */
#include "core/Clock.h"

namespace core {

std::int64_t SteadyClock::nowNs() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace core
