#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "platform/widgets/TimerScheduler.h"

namespace platform::win32 {

// Timers whose ticks land on their due times, a whole number of intervals after the start,
// never early and without drift. WM_TIMER is 10 to 16 ms coarse, so each timer has a thread of
// its own that waits on a high-resolution waitable timer and posts the tick to a message-only
// window of the thread that started it: any message loop of that thread runs it, a modal
// box's as well. Start and stop on that thread only; a tick may stop its own timer.
class Win32TimerScheduler final : public TimerScheduler {
public:
    Win32TimerScheduler();
    ~Win32TimerScheduler() override;
    Win32TimerScheduler(const Win32TimerScheduler&) = delete;
    Win32TimerScheduler& operator=(const Win32TimerScheduler&) = delete;

    int start(int intervalMs, std::function<void()> tick) override;
    void stop(int id) override;

    // False when the system gave no high-resolution timer and the plain ones are used instead.
    bool highResolution() const { return highResolution_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Timer;

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wp, LPARAM lp);
    void onDue(int id);

    HWND window_ = nullptr;
    std::map<int, std::unique_ptr<Timer>> timers_;
    int lastId_ = 0;
    bool highResolution_ = true;
};

}  // namespace platform::win32
