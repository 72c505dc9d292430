#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// A window that takes a message and answers it, as every Win32 peer test needs of Wine and Xvfb.
TEST(WineWindow, OpensShowsAndTakesItsMessages) {
    HWND window = CreateWindowExW(0, L"STATIC", L"Zentrova", WS_OVERLAPPEDWINDOW, 184, 55, 442, 491,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr) << "CreateWindowExW failed: " << GetLastError();
    ShowWindow(window, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(window));

    SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Čitanje"));
    wchar_t text[32] = {};
    GetWindowTextW(window, text, 32);
    EXPECT_EQ(std::wstring(text), L"Čitanje");

    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_FALSE(IsWindow(window));
}

}  // namespace
