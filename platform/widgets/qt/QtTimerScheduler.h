#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <unordered_map>

#include "platform/widgets/TimerScheduler.h"

namespace platform {

// Timers of the Qt event loop whose ticks land on their due times: a whole number of intervals
// after the start, never early, and without drift.
class QtTimerScheduler final : public QObject, public TimerScheduler {
public:
    explicit QtTimerScheduler(QObject* parent = nullptr) : QObject(parent) {}

    int start(int intervalMs, std::function<void()> tick) override;
    void stop(int id) override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    using Clock = std::chrono::steady_clock;

    struct Timer {
        std::chrono::milliseconds interval;
        Clock::time_point due;
        int eventLoopId = 0;
        std::function<void()> tick;
    };

    bool arm(int id, Timer& timer);

    std::unordered_map<int, Timer> timers_;
    std::unordered_map<int, int> idsByEventLoopId_;
    int lastId_ = 0;
};

}  // namespace platform
