#pragma once

#include <windows.h>

#include <functional>

namespace platform::win32 {

// Windows ends the process as soon as the session's end has been announced to its windows, so
// `ending` runs then, on the thread that created the watch, while the process still may.
class SessionEndWatch {
public:
    explicit SessionEndWatch(std::function<void()> ending);
    ~SessionEndWatch();
    SessionEndWatch(const SessionEndWatch&) = delete;
    SessionEndWatch& operator=(const SessionEndWatch&) = delete;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wp, LPARAM lp);

    std::function<void()> ending_;
    // A hidden top-level window: message-only windows get no session messages.
    HWND window_ = nullptr;
};

}  // namespace platform::win32
