#include "platform/widgets/qt/QtTimerScheduler.h"

#include <QTimerEvent>
#include <algorithm>
#include <chrono>
#include <thread>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Even a precise event-loop timer wakes up to a couple of milliseconds late.
constexpr DueTimeScheduler::Setting eventLoop{std::chrono::milliseconds(5),
                                              DueTimeScheduler::Time::zero(), true};

}  // namespace

QtTimerScheduler::QtTimerScheduler(QObject* parent)
    : QObject(parent), DueTimeScheduler(eventLoop) {}

DueTimeScheduler::Time QtTimerScheduler::now() const {
    return std::chrono::duration_cast<Time>(Clock::now().time_since_epoch());
}

bool QtTimerScheduler::wakeAt(Time at) {
    // Whole milliseconds, rounded up, so that it never wakes before `at`. A coarse timer would
    // pull each wake-up up to 5 % of its wait towards a round time of the clock: a 60 s playback
    // period would be seconds off.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(at - now());
    const int eventLoopId =
        startTimer(std::max(wait, std::chrono::milliseconds::zero()), Qt::PreciseTimer);
    if (eventLoopId == 0) {
        return false;
    }
    // The event loop's timer repeats until killed: it is replaced only once its successor exists,
    // so a refused successor leaves the old one to wake the timers again.
    if (eventLoopId_ != 0) {
        killTimer(eventLoopId_);
    }
    eventLoopId_ = eventLoopId;
    return true;
}

void QtTimerScheduler::wakeNever() {
    if (eventLoopId_ != 0) {
        killTimer(eventLoopId_);
        eventLoopId_ = 0;
    }
}

void QtTimerScheduler::waitUntil(Time at) {
    std::this_thread::sleep_until(
        Clock::time_point(std::chrono::duration_cast<Clock::duration>(at)));
}

void QtTimerScheduler::timerEvent(QTimerEvent* event) {
    if (event->timerId() != eventLoopId_) {
        QObject::timerEvent(event);
        return;
    }
    wake();
}

}  // namespace platform
