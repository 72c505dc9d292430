#include "platform/widgets/win32/Win32TimerScheduler.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "platform/os/TimerPeriod.h"

namespace platform::win32 {

namespace {

// Windows 10 1803 and later; older systems and Wine may refuse it.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
constexpr DWORD CREATE_WAITABLE_TIMER_HIGH_RESOLUTION = 0x2;
#endif

constexpr UINT TickMessage = WM_APP + 1;
constexpr const wchar_t* WindowClass = L"ZentrovaTimerWindow";

// The waiter wakes a little early, as its wake-up and the posted message's way to the window
// thread come on top; the rest is waited out on the clock there. That wait holds up the
// thread's messages, so it is kept short.
constexpr std::chrono::milliseconds longestEarlyWake{2};

std::chrono::steady_clock::duration earlyWake(std::chrono::steady_clock::duration interval) {
    return std::min<std::chrono::steady_clock::duration>(longestEarlyWake, interval / 20);
}

bool registerWindowClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpszClassName = WindowClass;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpfnWndProc = DefWindowProcW;
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

struct Win32TimerScheduler::Timer {
    Timer(HANDLE waitable, std::unique_ptr<OneMillisecondTimerPeriod> period)
        : waitable(waitable), period(std::move(period)) {}
    ~Timer() {
        if (waiter.joinable()) {
            ending.store(true);
            SetEvent(wake);
            waiter.join();
        }
        if (wake != nullptr) {
            CloseHandle(wake);
        }
        CloseHandle(waitable);
    }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Runs on the waiter thread: posts one tick per wake-up, then waits until the window thread
    // has run it and set the next wake-up, so that ticks a held-up window thread missed do not
    // pile up in its queue.
    void wait(HWND window, int id) {
        // It only waits and posts: a busy machine should not hold its wake-ups back.
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
        for (;;) {
            const auto lead = wakeAtNs.load() - nowNs();
            LARGE_INTEGER dueTime;
            // Negative: relative to now, in 100 ns units.
            dueTime.QuadPart = -std::max<long long>(lead / 100, 0);
            if (!SetWaitableTimer(waitable, &dueTime, 0, nullptr, nullptr, FALSE)) {
                return;
            }
            const HANDLE handles[] = {wake, waitable};
            const DWORD woken = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
            if (ending.load()) {
                return;
            }
            if (woken == WAIT_OBJECT_0) {
                continue;
            }
            if (woken != WAIT_OBJECT_0 + 1) {
                return;
            }
            // A full queue refuses the message: try again shortly.
            const DWORD wait = PostMessageW(window, TickMessage, WPARAM(id), 0) ? INFINITE : 10;
            WaitForSingleObject(wake, wait);
            if (ending.load()) {
                return;
            }
        }
    }

    static long long nowNs() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
            .count();
    }

    void armFor(Clock::time_point nextDue) {
        due = nextDue;
        wakeAtNs.store(std::chrono::duration_cast<std::chrono::nanoseconds>(
                           (due - earlyWake(interval)).time_since_epoch())
                           .count());
    }

    Clock::duration interval{};
    Clock::time_point due;
    std::function<void()> tick;
    HANDLE waitable;
    HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    const std::unique_ptr<OneMillisecondTimerPeriod> period;
    std::atomic<long long> wakeAtNs{0};
    std::atomic<bool> ending{false};
    std::thread waiter;
};

Win32TimerScheduler::Win32TimerScheduler() {
    if (!registerWindowClass()) {
        return;
    }
    window_ = CreateWindowExW(0, WindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (window_ != nullptr) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, LONG_PTR(this));
        SetWindowLongPtrW(window_, GWLP_WNDPROC, LONG_PTR(&Win32TimerScheduler::windowProc));
    }
}

Win32TimerScheduler::~Win32TimerScheduler() {
    timers_.clear();
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
}

int Win32TimerScheduler::start(int intervalMs, std::function<void()> tick) {
    if (window_ == nullptr) {
        return 0;
    }
    HANDLE waitable = CreateWaitableTimerExW(
        nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    std::unique_ptr<OneMillisecondTimerPeriod> period;
    if (waitable == nullptr) {
        // A plain waitable timer keeps to the system's timer period: ask for 1 ms.
        waitable = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        if (waitable == nullptr) {
            return 0;
        }
        highResolution_ = false;
        period = std::make_unique<OneMillisecondTimerPeriod>();
    }
    auto timer = std::make_unique<Timer>(waitable, std::move(period));
    if (timer->wake == nullptr) {
        return 0;
    }
    timer->interval = std::chrono::milliseconds(std::max(intervalMs, 0));
    timer->tick = std::move(tick);
    timer->armFor(Clock::now() + timer->interval);

    const int id = lastId_ == std::numeric_limits<int>::max() ? 1 : lastId_ + 1;
    try {
        timer->waiter =
            std::thread([raw = timer.get(), window = window_, id] { raw->wait(window, id); });
    } catch (const std::system_error&) {
        return 0;
    }
    lastId_ = id;
    timers_[id] = std::move(timer);
    return id;
}

void Win32TimerScheduler::stop(int id) {
    timers_.erase(id);
}

LRESULT CALLBACK Win32TimerScheduler::windowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    if (message == TickMessage) {
        if (auto* self =
                reinterpret_cast<Win32TimerScheduler*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
            self->onDue(int(wp));
        }
        return 0;
    }
    return DefWindowProcW(window, message, wp, lp);
}

void Win32TimerScheduler::onDue(int id) {
    // A tick posted just before its timer stopped finds it gone.
    const auto found = timers_.find(id);
    if (found == timers_.end()) {
        return;
    }
    const Clock::time_point due = found->second->due;
    while (Clock::now() < due) {
        YieldProcessor();
    }
    // A copy, as the tick may stop its own timer.
    const std::function<void()> tick = found->second->tick;
    tick();

    const auto still = timers_.find(id);
    if (still == timers_.end()) {
        return;
    }
    Timer& timer = *still->second;
    // Ticks that fell due while the thread was held up are not made up for: the next one keeps
    // to the grid of due times.
    const Clock::time_point now = Clock::now();
    Clock::time_point next = timer.due + timer.interval;
    if (next <= now) {
        next = timer.interval.count() > 0
                   ? next + timer.interval * ((now - next) / timer.interval + 1)
                   : now;
    }
    timer.armFor(next);
    SetEvent(timer.wake);
}

}  // namespace platform::win32
