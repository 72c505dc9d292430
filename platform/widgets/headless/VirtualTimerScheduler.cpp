#include "platform/widgets/headless/VirtualTimerScheduler.h"

#include <algorithm>

namespace platform {

namespace {

constexpr std::int64_t nsPerMs = 1'000'000;

}  // namespace

int VirtualTimerScheduler::start(int intervalMs, std::function<void()> tick) {
    if (refuseNext) {
        refuseNext = false;
        return 0;
    }
    // A zero interval would never let the clock move on.
    const std::int64_t intervalNs = std::max(1, intervalMs) * nsPerMs;
    timers_[++lastId_] = Timer{intervalNs, clock_.nowNs() + intervalNs, std::move(tick)};
    return lastId_;
}

void VirtualTimerScheduler::stop(int id) {
    timers_.erase(id);
}

void VirtualTimerScheduler::advanceMs(unsigned ms) {
    const std::int64_t limit = clock_.nowNs() + std::int64_t{ms} * nsPerMs;
    runUntil(limit);
    if (clock_.nowNs() < limit) {
        clock_.advanceNs(limit - clock_.nowNs());
    }
}

void VirtualTimerScheduler::runDue() {
    runUntil(clock_.nowNs());
}

void VirtualTimerScheduler::runUntil(std::int64_t limitNs) {
    for (;;) {
        // Ties go to the timer started first, the lower id.
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (next == timers_.end() || it->second.deadlineNs < next->second.deadlineNs) {
                next = it;
            }
        }
        if (next == timers_.end() || next->second.deadlineNs > limitNs) {
            return;
        }
        const int id = next->first;
        const std::int64_t deadline = next->second.deadlineNs;
        if (clock_.nowNs() < deadline) {
            clock_.advanceNs(deadline - clock_.nowNs());
        }
        // A copy, as the tick may stop its own timer.
        const std::function<void()> tick = next->second.tick;
        tick();

        const auto still = timers_.find(id);
        if (still == timers_.end()) {
            continue;
        }
        // A tick that comes late is not made up for: the next one is a full interval later.
        Timer& timer = still->second;
        const std::int64_t onTime = deadline + timer.intervalNs;
        timer.deadlineNs = clock_.nowNs() > onTime ? clock_.nowNs() + timer.intervalNs : onTime;
    }
}

}  // namespace platform
