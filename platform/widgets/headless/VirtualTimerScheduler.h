#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>

#include "core/Clock.h"
#include "platform/widgets/TimerScheduler.h"

namespace platform {

// Timers on a virtual clock: they fire only while the test advances the clock.
class VirtualTimerScheduler final : public TimerScheduler {
public:
    explicit VirtualTimerScheduler(core::VirtualClock& clock) : clock_(clock) {}

    int start(int intervalMs, std::function<void()> tick) override;
    void stop(int id) override;

    // Moves the clock forward by ms, firing each timer at its deadline on the way, earliest first.
    void advanceMs(unsigned ms);
    // Fires the timers that are due now.
    void runDue();

    std::size_t activeCount() const { return timers_.size(); }

    // The next start() is refused, as when the system has run out of timers.
    bool refuseNext = false;

private:
    struct Timer {
        std::int64_t intervalNs;
        std::int64_t deadlineNs;
        std::function<void()> tick;
    };

    void runUntil(std::int64_t limitNs);

    core::VirtualClock& clock_;
    std::map<int, Timer> timers_;
    int lastId_ = 0;
};

}  // namespace platform
