#pragma once

#include <windows.h>
// After windows.h.
#include <commctrl.h>

#include <string>

#include "platform/widgets/ControlPeer.h"
#include "platform/widgets/TControl.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/win32/GdiText.h"

namespace platform::win32 {

class ApplicationWindow;

// A form's top-level window: a fixed client area that paints the painted controls and the
// status bar in creation order; the native controls are its children. The mouse over the client
// area, activation and the close request go to the form; its tooltips come from the controls'
// hints.
class Win32FormPeer final : public FormPeer {
public:
    // Owned by `application`'s window when there is one, which then has the taskbar button.
    Win32FormPeer(TForm& form, GdiFonts& fonts, ApplicationWindow* application = nullptr);
    Win32FormPeer(const Win32FormPeer&) = delete;
    Win32FormPeer& operator=(const Win32FormPeer&) = delete;
    ~Win32FormPeer() override;

    HWND window() const { return window_; }
    TForm& form() const { return form_; }
    // The peer whose window this is; null for any other window.
    static Win32FormPeer* of(HWND window);

    void changed(FormChange what) override;
    void show() override;
    bool visible() const override;
    bool close() override;
    void repaintNow() override;
    void restoreFocus() override;
    void captureMouse(bool capture) override;

    // For the controls the form paints: a part of the client area, in window pixels, to paint
    // later or at once.
    void invalidate(const TRect& box);
    void repaintNow(const TRect& box);
    // A control moved, showed, hid or changed its hint: the tooltips follow once the controls
    // are complete.
    void toolsChanged();
    // A control the form painted is going.
    void forget(const TControl& control);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    RECT device(const TRect& box) const;
    TPoint logical(LPARAM at) const;
    void paint(HDC dc, const RECT& part);
    void dpiChanged(const RECT& suggested);
    void activated(WPARAM wParam);
    bool setCursor();
    void syncTools();
    LRESULT tooltipText(NMTTDISPINFOW& info);
    const TControl* controlOfTool(UINT flags, UINT_PTR id) const;

    TForm& form_;
    GdiFonts& fonts_;
    ApplicationWindow* application_;
    HWND window_ = nullptr;
    HWND tips_ = nullptr;
    HFONT font_ = nullptr;
    HDC bufferDc_ = nullptr;
    HGDIOBJ unselected_ = nullptr;
    HBITMAP buffer_ = nullptr;
    SIZE bufferSize_{};
    HWND savedFocus_ = nullptr;
    bool trackingLeave_ = false;
    bool shown_ = false;
    bool toolsPending_ = false;
    std::wstring tipText_;
};

// The window that shows a form on Windows.
HWND WindowOf(const TForm& form);

}  // namespace platform::win32
