/*
 * Turns a requested due time into a call of wake() on the thread that made the scheduler. wakeAt()
 * and wakeNever() store a time in the Waiter and set its event; the waiter thread sleeps on that
 * event and a waitable timer, then posts TickMessage to a message-only window, whose procedure
 * calls wake(). The waiter is made by the first wakeAt(), so until then a scheduler has just its
 * window. Times and the request to end cross between the threads as atomics, each followed by the
 * event.
 */
#include "platform/widgets/win32/Win32TimerScheduler.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <system_error>
#include <thread>

#include "platform/os/TimerPeriod.h"

namespace platform::win32 {

namespace {

// Windows 10 1803 and later; older systems and Wine may refuse it.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
constexpr DWORD CREATE_WAITABLE_TIMER_HIGH_RESOLUTION = 0x2;
#endif

constexpr UINT TickMessage = WM_APP + 1;
constexpr const wchar_t* WindowClass = L"ZentrovaTimerWindow";
// Stands for no wake-up due; run() tests for it before it computes a due time.
constexpr long long Never = std::numeric_limits<long long>::max();

// The waiter's wake-up and the posted message's way to the window thread take up to 2 ms.
constexpr DueTimeScheduler::Setting waitableTimer{std::chrono::milliseconds(2),
                                                  DueTimeScheduler::Time::zero(), true};

// now() and the waiter thread read this same steady clock, so a change of the wall clock shifts no
// wake-up.
long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A second scheduler in the process finds the class registered already, which counts as success.
bool registerWindowClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpszClassName = WindowClass;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpfnWndProc = DefWindowProcW;
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

struct Win32TimerScheduler::Waiter {
    Waiter(HWND window, HANDLE waitable, std::unique_ptr<OneMillisecondTimerPeriod> period)
        : window(window), waitable(waitable), period(std::move(period)) {}
    // The flag goes up before the event: the other way round the thread could wake, see false,
    // sleep again and hang the join. The handles close after the join because the thread waits on
    // them.
    ~Waiter() {
        if (thread.joinable()) {
            ending.store(true);
            SetEvent(changed);
            thread.join();
        }
        if (changed != nullptr) {
            CloseHandle(changed);
        }
        CloseHandle(waitable);
    }
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;

    // Requests made before the thread looks merge into one, and the latest time wins.
    void ask(long long atNs) {
        wakeAtNs.store(atNs);
        SetEvent(changed);
    }

    // Runs on the waiter thread: posts one wake-up, then waits until the window thread has run
    // it and asked for the next, so that wake-ups a held-up window thread missed do not pile up
    // in its queue.
    void run() {
        // It only waits and posts: a busy machine should not hold its wake-ups back.
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
        for (;;) {
            const long long at = wakeAtNs.load();
            // Stays as it is in the Never branch, where the event alone ends the wait, so that
            // case counts as a changed request.
            DWORD woken = WAIT_OBJECT_0;
            if (at == Never) {
                WaitForSingleObject(changed, INFINITE);
            } else {
                // A wake-up 5,000,000 ns ahead becomes -50,000; one already past becomes 0, which
                // fires at once.
                LARGE_INTEGER dueTime;
                // Negative: relative to now, in 100 ns units.
                dueTime.QuadPart = -std::max<long long>((at - nowNs()) / 100, 0);
                if (!SetWaitableTimer(waitable, &dueTime, 0, nullptr, nullptr, FALSE)) {
                    return;
                }
                // When both are signalled the lower index is reported, so a new request or the end
                // beats the expiry of an old time.
                const HANDLE handles[] = {changed, waitable};
                woken = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
            }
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
            const DWORD wait = PostMessageW(window, TickMessage, 0, 0) ? INFINITE : 10;
            // After the 10 ms the loop finds the same time, now past, and so posts again at once.
            WaitForSingleObject(changed, wait);
            if (ending.load()) {
                return;
            }
        }
    }

    HWND window;
    HANDLE waitable;
    // Auto-reset: a set made while the thread is not waiting is kept for its next wait.
    HANDLE changed = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    const std::unique_ptr<OneMillisecondTimerPeriod> period;
    std::atomic<long long> wakeAtNs{Never};
    std::atomic<bool> ending{false};
    std::thread thread;
};

Win32TimerScheduler::Win32TimerScheduler() : DueTimeScheduler(waitableTimer) {
    if (!registerWindowClass()) {
        return;
    }
    window_ = CreateWindowExW(0, WindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (window_ != nullptr) {
        // The pointer is stored before the procedure is swapped in, so windowProc finds its
        // scheduler from its first message on.
        SetWindowLongPtrW(window_, GWLP_USERDATA, LONG_PTR(this));
        SetWindowLongPtrW(window_, GWLP_WNDPROC, LONG_PTR(&Win32TimerScheduler::windowProc));
    }
}

Win32TimerScheduler::~Win32TimerScheduler() {
    // Joining the thread first ensures that nothing is posted to a destroyed window.
    waiter_.reset();
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
}

bool Win32TimerScheduler::makeWaiter() {
    if (window_ == nullptr) {
        return false;
    }
    HANDLE waitable = CreateWaitableTimerExW(
        nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    std::unique_ptr<OneMillisecondTimerPeriod> period;
    if (waitable == nullptr) {
        // A plain waitable timer keeps to the system's timer period: ask for 1 ms.
        waitable = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        if (waitable == nullptr) {
            return false;
        }
        highResolution_ = false;
        period = std::make_unique<OneMillisecondTimerPeriod>();
    }
    // Owns the waitable from here on, so the early returns below close it too.
    auto waiter = std::make_unique<Waiter>(window_, waitable, std::move(period));
    if (waiter->changed == nullptr) {
        return false;
    }
    // A thread that could not start is not joinable, so the destructor skips the join; waiter_
    // stays null and the next wakeAt() tries again.
    try {
        waiter->thread = std::thread([raw = waiter.get()] { raw->run(); });
    } catch (const std::system_error&) {
        return false;
    }
    waiter_ = std::move(waiter);
    return true;
}

DueTimeScheduler::Time Win32TimerScheduler::now() const {
    return Time(nowNs());
}

bool Win32TimerScheduler::wakeAt(Time at) {
    if (waiter_ == nullptr && !makeWaiter()) {
        return false;
    }
    waiter_->ask(at.count());
    return true;
}

void Win32TimerScheduler::wakeNever() {
    if (waiter_ != nullptr) {
        waiter_->ask(Never);
    }
}

// Spins because a sleep could overshoot `at`; the calling thread handles no messages meanwhile.
void Win32TimerScheduler::waitUntil(Time at) {
    while (now() < at) {
        YieldProcessor();
    }
}

LRESULT CALLBACK Win32TimerScheduler::windowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    if (message == TickMessage) {
        if (auto* self =
                reinterpret_cast<Win32TimerScheduler*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
            self->wake();
        }
        return 0;
    }
    return DefWindowProcW(window, message, wp, lp);
}

}  // namespace platform::win32
