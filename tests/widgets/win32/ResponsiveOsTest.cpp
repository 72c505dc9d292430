#include <gtest/gtest.h>
#include <windows.h>

#include "platform/widgets/win32/ResponsiveOs.h"
#include "tests/support/ScriptedOs.h"

namespace {

LRESULT CALLBACK countingProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    if (message >= WM_APP) {
        ++*reinterpret_cast<int*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        return 0;
    }
    return DefWindowProcW(window, message, wp, lp);
}

// Each look at a queue that holds a message shows as a call of the thread's message hook.
int looks = 0;
int removed = 0;

LRESULT CALLBACK countLooks(int code, WPARAM wp, LPARAM lp) {
    if (code == HC_ACTION) {
        ++(wp == PM_REMOVE ? removed : looks);
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

TEST(ResponsiveOs, PausesLookAtTheQueueEveryTenthOfASecondAndTakeNothing) {
    WNDCLASSW windowClass{};
    windowClass.lpszClassName = L"ResponsiveTestWindow";
    windowClass.lpfnWndProc = countingProc;
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"ResponsiveTestWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    int dispatched = 0;
    SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(&dispatched));

    platform::ScriptedOs scripted;
    platform::win32::ResponsiveOs os(scripted);
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, countLooks, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);

    struct Step {
        unsigned pauseMs;
        bool looks;
    };
    // A 5 ms pause after a look 5 ms ago does not look; one that ends 100 ms after it does.
    const Step steps[] = {{5, true}, {5, false}, {90, false}, {5, true}, {10, false}, {95, true}};
    UINT posted = WM_APP;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "after " << scripted.clock.nowNs() / 1'000'000 << " ms");
        PostMessageW(window, ++posted, 0, 0);
        const int before = looks;
        os.Sleep(step.pauseMs);
        EXPECT_EQ(looks - before, step.looks ? 1 : 0);
    }
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(scripted.clock.nowNs(), 210'000'000);

    EXPECT_EQ(removed, 0);
    EXPECT_EQ(dispatched, 0);
    // What came meanwhile is all still there, in order, for after the transfer.
    MSG message;
    for (UINT expected = WM_APP + 1; expected <= posted; ++expected) {
        ASSERT_TRUE(PeekMessageW(&message, window, 0, 0, PM_REMOVE));
        EXPECT_EQ(message.message, expected);
    }
    DestroyWindow(window);
}

}  // namespace
