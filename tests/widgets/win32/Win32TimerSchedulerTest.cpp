/*
 * Runs timers against the real clock and checks that their ticks arrive through whatever loop is
 * dispatching on the thread, be it a modal box's or RunMessageLoop. A tick usually ends the wait
 * itself, with quit code 0 or by closing the box, while LoopGuard ends a loop with 99. The exit
 * code therefore tells which of the two came first. The last test covers RunMessageLoop without
 * any scheduler.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/widgets/win32/MessageLoop.h"
#include "platform/widgets/win32/Win32TimerScheduler.h"
#include "tests/widgets/win32/BoxFinder.h"

using Clock = std::chrono::steady_clock;
using platform::win32::RunMessageLoop;
using platform::win32::Win32TimerScheduler;

namespace {

constexpr int IntervalMs = 20;
constexpr Clock::duration Interval = std::chrono::milliseconds(IntervalMs);

// Ends the loop from a timer of its own, so that a test cannot hang on ticks that never come.
struct LoopGuard {
    // Without a window SetTimer picks the id itself, and KillTimer needs exactly that one.
    explicit LoopGuard(UINT ms) : id(SetTimer(nullptr, 0, ms, onTimer)) {}
    ~LoopGuard() { KillTimer(nullptr, id); }
    static void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); }
    UINT_PTR id;
};

TEST(Win32TimerScheduler, TicksReachTheThreadWhileAModalBoxWaitsNeverEarly) {
    Win32TimerScheduler timers;
    const DWORD thread = GetCurrentThreadId();
    const Clock::time_point started = Clock::now();
    std::vector<Clock::time_point> ticks;
    bool otherThread = false;
    // Declared ahead of the callback that stops the timer through it. The first tick waits for the
    // box to dispatch messages, by which time start has returned the id.
    int id = 0;
    id = timers.start(IntervalMs, [&] {
        ticks.push_back(Clock::now());
        otherThread = otherThread || GetCurrentThreadId() != thread;
        if (ticks.size() == 5) {
            timers.stop(id);
            // Closes the box; MessageBoxW below would otherwise not return.
            PostMessageW(win32test::FindThreadBox(), WM_COMMAND, IDOK, 0);
        }
    });
    ASSERT_NE(id, 0);
    MessageBoxW(nullptr, L"waiting for ticks", L"test", MB_OK | MB_TASKMODAL);

    ASSERT_EQ(ticks.size(), 5u);
    EXPECT_FALSE(otherThread);
    for (std::size_t n = 0; n < ticks.size(); ++n) {
        // The start was noted before the timer was made, so tick 5 may not come before 100 ms
        // after it.
        EXPECT_GE(ticks[n], started + Interval * (n + 1)) << "tick " << n + 1 << " came early";
    }
}

TEST(Win32TimerScheduler, ATickThatStopsItsTimerIsItsLast) {
    Win32TimerScheduler timers;
    int stopped = 0;
    int running = 0;
    int id = 0;
    id = timers.start(1, [&] {
        ++stopped;
        timers.stop(id);
    });
    // Five of these ticks take about 100 ms, ample time for the 1 ms timer to tick again if
    // stopping it had failed.
    timers.start(IntervalMs, [&] {
        if (++running == 5) {
            PostQuitMessage(0);
        }
    });
    const LoopGuard guard(5000);
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(running, 5);
}

// Ticks that fell due while the thread was busy come as one, and the rest keep to the grid.
TEST(Win32TimerScheduler, TicksMissedWhileTheThreadIsHeldUpAreNotMadeUpFor) {
    Win32TimerScheduler timers;
    std::vector<Clock::time_point> ticks;
    Clock::time_point heldUntil;
    timers.start(IntervalMs, [&] {
        ticks.push_back(Clock::now());
        if (ticks.size() == 1) {
            // Holds the thread for 200 ms, in which ten ticks fall due.
            std::this_thread::sleep_for(Interval * 10);
            heldUntil = Clock::now();
        }
        if (ticks.size() == 4) {
            PostQuitMessage(0);
        }
    });
    const LoopGuard guard(5000);
    ASSERT_EQ(RunMessageLoop(), 0);
    ASSERT_EQ(ticks.size(), 4u);
    int soonAfter = 0;
    for (std::size_t n = 1; n < ticks.size(); ++n) {
        EXPECT_GE(ticks[n], heldUntil);
        // If the missed ticks were made up for, all three would crowd in within 20 ms of the hold;
        // one at most may.
        soonAfter += ticks[n] < heldUntil + Interval ? 1 : 0;
    }
    EXPECT_LE(soonAfter, 1);
}

TEST(Win32TimerScheduler, StoppingEveryTimerLeavesNoTickBehind) {
    int ticks = 0;
    {
        Win32TimerScheduler timers;
        const int id = timers.start(1, [&] { ++ticks; });
        // Sleep dispatches nothing, so ticks that fall due here stay undelivered, and stop has to
        // drop them as well.
        Sleep(20);
        timers.stop(id);
        // Left running on purpose: the scheduler's destructor has to stop this one.
        timers.start(1, [&] { ++ticks; });
    }
    // Here the guard is the expected end, giving a leftover tick 100 ms to show up.
    const LoopGuard guard(100);
    EXPECT_EQ(RunMessageLoop(), 99);
    EXPECT_EQ(ticks, 0);
}

LRESULT CALLBACK countingProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    // Creation sends only messages below WM_APP, so the pointer is not used before the test has
    // set it.
    if (message >= WM_APP) {
        ++*reinterpret_cast<int*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        return 0;
    }
    return DefWindowProcW(window, message, wp, lp);
}

TEST(RunMessageLoop, DispatchesMessagesOfNoFormAndEndsWithTheQuitCode) {
    WNDCLASSW windowClass{};
    windowClass.lpszClassName = L"LoopTestWindow";
    windowClass.lpfnWndProc = countingProc;
    RegisterClassW(&windowClass);
    // A message-only window is never shown and gets no broadcasts, so nothing else disturbs the
    // count.
    HWND window = CreateWindowExW(0, L"LoopTestWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    int dispatched = 0;
    SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(&dispatched));

    PostMessageW(window, WM_APP + 1, 0, 0);
    PostMessageW(window, WM_APP + 2, 0, 0);
    // WM_QUIT is handed out only once the posted messages are gone, so both are still dispatched.
    PostQuitMessage(42);
    EXPECT_EQ(RunMessageLoop(), 42);
    EXPECT_EQ(dispatched, 2);
    DestroyWindow(window);
}

}  // namespace
