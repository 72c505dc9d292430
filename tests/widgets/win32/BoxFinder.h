#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace win32test {

// The thread's visible dialog box ("#32770"), or nullptr.
HWND FindThreadBox();
std::wstring WindowText(HWND window);

// While alive, looks for the thread's box every 20 ms on a WM_TIMER of the thread (which every
// modal loop runs) and hands each box found to `act` once.
class BoxWatch {
public:
    explicit BoxWatch(std::function<void(HWND box)> act);
    ~BoxWatch();
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;

private:
    static void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD);
    UINT_PTR timer_;
};

}  // namespace win32test
