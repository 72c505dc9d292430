#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::win32 {

// The window behind the taskbar button, titled with the application title: it has no size, so
// it is never seen itself, and it owns the forms, which therefore have no buttons of their own.
// Minimising a form minimises it and hides the forms; restoring it from the taskbar shows them
// again, and closing it from there closes the first form. Windows ends the process as soon as
// the session's end has been announced to its windows, so `onSessionEnd` runs then, once.
class ApplicationWindow {
public:
    explicit ApplicationWindow(const std::string& title);
    ApplicationWindow(const ApplicationWindow&) = delete;
    ApplicationWindow& operator=(const ApplicationWindow&) = delete;
    ~ApplicationWindow();

    HWND window() const { return window_; }
    // Shown as the program was started: normal or minimised.
    void show(int how = SW_SHOWDEFAULT);
    bool minimised() const;
    void minimise();

    // A form owned by this window, from its creation to its end.
    void adopt(HWND form);
    void forget(HWND form);
    // Shows a form now, or when the window is restored if it is minimised.
    void showForm(HWND form);
    void onSessionEnd(std::function<void()> ending);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void restore();

    HWND window_ = nullptr;
    std::vector<HWND> forms_;
    // The forms that the minimise hid, or that were shown while it lasted.
    std::vector<HWND> hidden_;
    std::function<void()> sessionEnd_;
};

}  // namespace platform::win32
