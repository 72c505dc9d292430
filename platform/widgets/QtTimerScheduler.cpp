#include "platform/widgets/QtTimerScheduler.h"

#include <QTimerEvent>

namespace platform {

int QtTimerScheduler::start(int intervalMs, std::function<void()> tick) {
    const int id = startTimer(intervalMs);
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
