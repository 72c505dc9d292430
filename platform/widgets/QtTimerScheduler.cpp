#include "platform/widgets/QtTimerScheduler.h"

#include <QTimerEvent>

namespace platform {

int QtTimerScheduler::start(int intervalMs, std::function<void()> tick) {
    // A coarse timer pulls each tick up to 5 % of its interval towards a round time of the clock:
    // a 60 s playback period would be seconds off.
    const int id = startTimer(intervalMs, Qt::PreciseTimer);
    if (id != 0) {
        ticks_[id] = std::move(tick);
    }
    return id;
}

void QtTimerScheduler::stop(int id) {
    if (ticks_.erase(id) > 0) {
        killTimer(id);
    }
}

void QtTimerScheduler::timerEvent(QTimerEvent* event) {
    const auto found = ticks_.find(event->timerId());
    if (found == ticks_.end()) {
        QObject::timerEvent(event);
        return;
    }
    // A copy, as the tick may stop its own timer.
    const std::function<void()> tick = found->second;
    tick();
}

}  // namespace platform
