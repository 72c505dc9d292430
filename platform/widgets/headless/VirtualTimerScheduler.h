#pragma once

#include <optional>

#include "core/Clock.h"
#include "platform/widgets/DueTimeScheduler.h"

namespace platform {

// Timers on a virtual clock: they fire only while the test advances the clock.
class VirtualTimerScheduler final : public DueTimeScheduler {
public:
    explicit VirtualTimerScheduler(core::VirtualClock& clock);

    // Moves the clock forward by ms, firing each timer at its deadline on the way, earliest first.
    void advanceMs(unsigned ms);
    // Fires the timers that are due now.
    void runDue();

    // The next wake-up asked for is refused, as when the system has run out of timers: the
    // start() that asks for it fails.
    bool refuseNext = false;

private:
    Time now() const override;
    bool wakeAt(Time at) override;
    void wakeNever() override { wake_.reset(); }
    void waitUntil(Time at) override;
    void runUntil(Time limit);

    core::VirtualClock& clock_;
    std::optional<Time> wake_;
};

}  // namespace platform
