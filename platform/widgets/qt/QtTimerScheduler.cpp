#include "platform/widgets/qt/QtTimerScheduler.h"

#include <QTimerEvent>
#include <algorithm>
#include <limits>
#include <thread>

namespace platform {

namespace {

// Even a precise event-loop timer wakes up to a couple of milliseconds late (its wait is rounded
// up to whole milliseconds, then the system's wake-up comes on top), so it is asked to wake a
// little early and the rest is waited out on the clock. The wait blocks the event loop, so it is
// kept short, and it is left out for short intervals.
constexpr std::chrono::milliseconds longestEarlyWake{5};

std::chrono::milliseconds earlyWake(std::chrono::milliseconds interval) {
    return std::min(longestEarlyWake, interval / 20);
}

}  // namespace

int QtTimerScheduler::start(int intervalMs, std::function<void()> tick) {
    const int id = lastId_ == std::numeric_limits<int>::max() ? 1 : lastId_ + 1;
    Timer timer{std::chrono::milliseconds(std::max(intervalMs, 0)),
                Clock::now() + std::chrono::milliseconds(std::max(intervalMs, 0)), 0,
                std::move(tick)};
    if (!arm(id, timer)) {
        return 0;
    }
    lastId_ = id;
    timers_.emplace(id, std::move(timer));
    return id;
}

void QtTimerScheduler::stop(int id) {
    const auto found = timers_.find(id);
    if (found == timers_.end()) {
        return;
    }
    killTimer(found->second.eventLoopId);
    idsByEventLoopId_.erase(found->second.eventLoopId);
    timers_.erase(found);
}

bool QtTimerScheduler::arm(int id, Timer& timer) {
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
        timer.due - earlyWake(timer.interval) - Clock::now());
    // A coarse timer would pull each tick up to 5 % of its interval towards a round time of the
    // clock: a 60 s playback period would be seconds off.
    const int eventLoopId = startTimer(
        std::chrono::milliseconds(std::max<long long>(wait.count(), 0)), Qt::PreciseTimer);
    if (eventLoopId == 0) {
        return false;
    }
    // The event loop's timer repeats until killed: it is replaced only once its successor exists,
    // so a refused successor leaves the old one to wake the timer again.
    if (timer.eventLoopId != 0) {
        killTimer(timer.eventLoopId);
        idsByEventLoopId_.erase(timer.eventLoopId);
    }
    timer.eventLoopId = eventLoopId;
    idsByEventLoopId_[eventLoopId] = id;
    return true;
}

void QtTimerScheduler::timerEvent(QTimerEvent* event) {
    const auto owner = idsByEventLoopId_.find(event->timerId());
    if (owner == idsByEventLoopId_.end()) {
        QObject::timerEvent(event);
        return;
    }
    const int id = owner->second;
    const Clock::time_point due = timers_.at(id).due;
    std::this_thread::sleep_until(due);
    // A copy, as the tick may stop its own timer.
    const std::function<void()> tick = timers_.at(id).tick;
    tick();

    const auto found = timers_.find(id);
    if (found == timers_.end()) {
        return;
    }
    Timer& timer = found->second;
    // Ticks that fell due while the event loop was held up are not made up for: the next one
    // keeps to the grid of due times.
    const Clock::time_point now = Clock::now();
    timer.due += timer.interval;
    if (timer.due <= now) {
        timer.due = timer.interval.count() > 0
                        ? timer.due + timer.interval * ((now - timer.due) / timer.interval + 1)
                        : now;
    }
    arm(id, timer);
}

}  // namespace platform
