#include "platform/widgets/DueTimeScheduler.h"

#include <algorithm>
#include <limits>

namespace platform {

int NextTimerId(int last, const std::function<bool(int)>& inUse) {
    int id = last;
    do {
        id = id == std::numeric_limits<int>::max() ? 1 : id + 1;
    } while (inUse(id));
    return id;
}

int DueTimeScheduler::start(int intervalMs, std::function<void()> tick) {
    const int id = NextTimerId(lastId_, [this](int id) { return timers_.contains(id); });
    const Time interval =
        std::max<Time>(std::chrono::milliseconds(intervalMs), setting_.shortestInterval);
    timers_.emplace(id, Timer{interval, now() + interval, starts_, std::move(tick)});
    if (!arm()) {
        timers_.erase(id);
        return 0;
    }
    lastId_ = id;
    ++starts_;
    return id;
}

void DueTimeScheduler::stop(int id) {
    // A wake-up asked for a stopped timer finds nothing due and asks for the next one.
    if (timers_.erase(id) != 0 && dueFirst() == timers_.end()) {
        wakeNever();
    }
}

void DueTimeScheduler::wake() {
    const auto first = dueFirst();
    if (first == timers_.end()) {
        wakeNever();
        return;
    }
    if (now() < wakeTime(first->second)) {
        arm();
        return;
    }
    const int id = first->first;
    Timer& timer = first->second;
    if (now() < timer.due) {
        waitUntil(timer.due);
    }
    timer.ticking = true;
    // A copy, as the tick may stop its own timer.
    const std::function<void()> tick = timer.tick;
    arm();
    tick();

    const auto still = timers_.find(id);
    if (still != timers_.end()) {
        still->second.ticking = false;
        still->second.due = nextDue(still->second, now());
    }
    arm();
}

DueTimeScheduler::Timers::iterator DueTimeScheduler::dueFirst() {
    auto first = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        const Timer& timer = it->second;
        if (timer.ticking) {
            continue;
        }
        if (first == timers_.end() || timer.due < first->second.due ||
            (timer.due == first->second.due && timer.started < first->second.started)) {
            first = it;
        }
    }
    return first;
}

DueTimeScheduler::Time DueTimeScheduler::wakeTime(const Timer& timer) const {
    return timer.due - std::min(setting_.longestEarlyWake, timer.interval / 20);
}

DueTimeScheduler::Time DueTimeScheduler::nextDue(const Timer& timer, Time after) const {
    const Time onTime = timer.due + timer.interval;
    if (after <= onTime) {
        return onTime;
    }
    if (!setting_.lateTickKeepsTheGrid) {
        return after + timer.interval;
    }
    if (timer.interval == Time::zero()) {
        return after;
    }
    return onTime + timer.interval * ((after - onTime) / timer.interval + 1);
}

bool DueTimeScheduler::arm() {
    const auto first = dueFirst();
    if (first == timers_.end()) {
        wakeNever();
        return true;
    }
    return wakeAt(wakeTime(first->second));
}

}  // namespace platform
