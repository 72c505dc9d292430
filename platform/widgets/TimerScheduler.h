#pragma once

#include <functional>

namespace platform {

// Where timers come from: the system's, or a virtual clock's in tests.
class TimerScheduler {
public:
    virtual ~TimerScheduler() = default;
    // Calls tick every intervalMs until stopped. Returns the timer's id, or 0 when the system has
    // no timer to give.
    virtual int start(int intervalMs, std::function<void()> tick) = 0;
    virtual void stop(int id) = 0;
};

}  // namespace platform
