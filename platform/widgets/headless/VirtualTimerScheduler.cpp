#include "platform/widgets/headless/VirtualTimerScheduler.h"

namespace platform {

namespace {

constexpr DueTimeScheduler::Setting onTheDot{
    // The virtual clock wakes on the dot.
    DueTimeScheduler::Time::zero(),
    // A zero interval would never let the clock move on.
    std::chrono::milliseconds(1),
    // A late tick starts a fresh interval: the tests' tick times are written so.
    false};

}  // namespace

VirtualTimerScheduler::VirtualTimerScheduler(core::VirtualClock& clock)
    : DueTimeScheduler(onTheDot), clock_(clock) {}

void VirtualTimerScheduler::advanceMs(unsigned ms) {
    const Time limit = now() + std::chrono::milliseconds(ms);
    runUntil(limit);
    waitUntil(limit);
}

void VirtualTimerScheduler::runDue() {
    runUntil(now());
}

void VirtualTimerScheduler::runUntil(Time limit) {
    while (wake_ && *wake_ <= limit) {
        waitUntil(*wake_);
        wake();
    }
}

DueTimeScheduler::Time VirtualTimerScheduler::now() const {
    return Time(clock_.nowNs());
}

bool VirtualTimerScheduler::wakeAt(Time at) {
    if (refuseNext) {
        refuseNext = false;
        return false;
    }
    wake_ = at;
    return true;
}

void VirtualTimerScheduler::waitUntil(Time at) {
    if (now() < at) {
        clock_.advanceNs((at - now()).count());
    }
}

}  // namespace platform
