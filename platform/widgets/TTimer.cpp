/*
 * Runs a repeating timer on a TimerScheduler, with a non-zero id_ as the sign that it is enabled.
 */
#include "platform/widgets/TTimer.h"

namespace platform {

TTimer::~TTimer() {
    // The tick callback holds this, so it must not outlive the timer.
    stop();
}

void TTimer::setEnabled(bool enabled) {
    if (enabled == this->enabled()) {
        return;
    }
    if (enabled) {
        start();
    } else {
        stop();
    }
}

void TTimer::setInterval(int ms) {
    if (ms == intervalMs_) {
        return;
    }
    intervalMs_ = ms;
    if (enabled()) {
        stop();
        start();
    }
}

void TTimer::start() {
    id_ = scheduler_.start(intervalMs_, [this] {
        // Looked up at each tick, so the handler can be set or replaced while running.
        if (OnTimer) {
            OnTimer();
        }
    });
    if (id_ == 0) {
        throw EOutOfResources("Not enough timers available");
    }
}

void TTimer::stop() {
    if (id_ != 0) {
        scheduler_.stop(id_);
        id_ = 0;
    }
}

}  // namespace platform
