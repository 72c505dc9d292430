#pragma once

#include <windows.h>

#include <string>

#include "platform/widgets/ControlPeer.h"
#include "platform/widgets/TControl.h"
#include "platform/widgets/win32/Reflect.h"
#include "platform/widgets/win32/Scale.h"

namespace platform::win32 {

// A control's native child window on the form: the peer owns it, keeps it in step with the
// control, and takes the notifications the form hands back.
class NativePeer : public ControlPeer, public ReflectTarget {
public:
    NativePeer(TControl& control, HWND window, const Scale& scale);
    ~NativePeer() override;
    NativePeer(const NativePeer&) = delete;
    NativePeer& operator=(const NativePeer&) = delete;

    HWND window() const { return window_; }

    void changed(Change what) override;
    void repaintNow() override;
    bool focused() const override;
    void setFocus() override;
    // Colours the text in the control's ink; kinds with notifications of their own extend it.
    bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    // The control's own properties beyond those every control has.
    virtual void showContent() {}
    // Every property at once, for a peer just made.
    void showAll();
    // Routes the window's messages through windowMessage() from now on.
    void subclass();
    // A subclassed window's messages; the default passes them to the control's own procedure.
    virtual LRESULT windowMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT callWindowProcedure(UINT message, WPARAM wParam, LPARAM lParam);
    // What the window takes in below the control's box, in the form's units.
    virtual int roomBelow() const { return 0; }
    const Scale& scale() const { return scale_; }
    HFONT font() const { return font_; }

private:
    static LRESULT CALLBACK subclassProcedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam);

    TControl& control_;
    HWND window_;
    Scale scale_;
    HFONT font_ = nullptr;
    WNDPROC windowProcedure_ = nullptr;
    // Where the window was last put; children are made at 0,0 with no size.
    TRect placed_{};
};

// A child window of the form for a peer, hidden until the peer shows it.
HWND CreateChildWindow(const wchar_t* className, DWORD style, DWORD exStyle, HWND form);
// The text a window shows, as the controls hold it.
std::string WindowText(HWND window);
void SetWindowTextUtf8(HWND window, const std::string& text);

}  // namespace platform::win32
