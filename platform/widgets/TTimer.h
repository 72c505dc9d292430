#pragma once

#include <functional>
#include <stdexcept>

#include "platform/widgets/TimerScheduler.h"

namespace platform {

// The system has no timer left to give.
class EOutOfResources : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A timer component: while enabled it fires OnTimer every interval. It starts disabled, with an
// interval of 1000 ms.
class TTimer {
public:
    explicit TTimer(TimerScheduler& scheduler) : scheduler_(scheduler) {}
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;
    ~TTimer();

    bool enabled() const { return id_ != 0; }
    // Enabling counts down a full interval to the first tick. Throws EOutOfResources, and stays
    // disabled, when the system refuses the timer.
    void setEnabled(bool enabled);

    int interval() const { return intervalMs_; }
    // A new interval while enabled counts down afresh from now; the same one restarts nothing.
    void setInterval(int ms);

    std::function<void()> OnTimer;

private:
    void start();
    void stop();

    TimerScheduler& scheduler_;
    int intervalMs_ = 1000;
    int id_ = 0;
};

}  // namespace platform
