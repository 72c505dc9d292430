#pragma once

#include <windows.h>

#include <memory>

#include "platform/widgets/DueTimeScheduler.h"

namespace platform::win32 {

// Timers whose ticks land on their due times. WM_TIMER is 10 to 16 ms coarse, so a thread of
// the scheduler's own waits on a high-resolution waitable timer and posts each wake-up to a
// message-only window of the thread that made the scheduler: any message loop of that thread
// runs the tick, a modal box's as well. Start and stop on that thread only.
class Win32TimerScheduler final : public DueTimeScheduler {
public:
    Win32TimerScheduler();
    ~Win32TimerScheduler() override;

    // False when the system gave no high-resolution timer and a plain one is used instead.
    bool highResolution() const { return highResolution_; }

private:
    struct Waiter;

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wp, LPARAM lp);
    Time now() const override;
    bool wakeAt(Time at) override;
    void wakeNever() override;
    void waitUntil(Time at) override;
    bool makeWaiter();

    HWND window_ = nullptr;
    std::unique_ptr<Waiter> waiter_;
    bool highResolution_ = true;
};

}  // namespace platform::win32
