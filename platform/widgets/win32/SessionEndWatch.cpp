/*
 * Waits for the end of the session with a window that is never shown, and runs the callback when
 * WM_ENDSESSION confirms it. The creating thread must keep handling messages for that to arrive.
 * If the class or window cannot be made, the watch stays idle.
 */
#include "platform/widgets/win32/SessionEndWatch.h"

namespace platform::win32 {

namespace {

constexpr const wchar_t* WindowClass = L"ZentrovaSessionWindow";

}  // namespace

SessionEndWatch::SessionEndWatch(std::function<void()> ending) : ending_(std::move(ending)) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpszClassName = WindowClass;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpfnWndProc = &SessionEndWatch::windowProc;
    // A second watch finds the class already registered and uses it.
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        return;
    }
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW, WindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window_ != nullptr) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, LONG_PTR(this));
    }
}

SessionEndWatch::~SessionEndWatch() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
}

LRESULT CALLBACK SessionEndWatch::windowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_ENDSESSION) {
        auto* self = reinterpret_cast<SessionEndWatch*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // A zero wParam means the session is not ending after all, so the callback is kept.
        if (wp != FALSE && self != nullptr && self->ending_) {
            // Once only, as the announcement may come again to another window of the thread.
            const std::function<void()> ending = std::move(self->ending_);
            // A moved-from std::function has an unspecified state; clearing it makes the test
            // above fail next time.
            self->ending_ = nullptr;
            ending();
        }
        return 0;
    }
    return DefWindowProcW(window, message, wp, lp);
}

}  // namespace platform::win32
