#pragma once

namespace platform {

// Holds the system's timer period at 1 ms for its life, where the system grants it: what a plain
// waitable timer needs to keep to a 5 ms pause. The multimedia library that grants it is loaded
// only here; imported, it and the libraries it pulls in would load at every start, for a fallback
// that only systems without high-resolution timers take.
class OneMillisecondTimerPeriod {
public:
    OneMillisecondTimerPeriod();
    ~OneMillisecondTimerPeriod();
    OneMillisecondTimerPeriod(const OneMillisecondTimerPeriod&) = delete;
    OneMillisecondTimerPeriod& operator=(const OneMillisecondTimerPeriod&) = delete;

    bool held() const { return library_ != nullptr; }

private:
    void* library_ = nullptr;  // winmm, while the period is held
};

}  // namespace platform
