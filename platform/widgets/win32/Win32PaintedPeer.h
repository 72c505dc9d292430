#pragma once

#include "platform/widgets/ControlPeer.h"
#include "platform/widgets/TControl.h"
#include "platform/widgets/win32/Win32FormPeer.h"

namespace platform::win32 {

// A control the form paints: a painted control or the status bar. Its changes repaint its part
// of the form; it never takes the focus.
class Win32PaintedPeer final : public ControlPeer {
public:
    Win32PaintedPeer(TControl& control, Win32FormPeer& form);
    Win32PaintedPeer(const Win32PaintedPeer&) = delete;
    Win32PaintedPeer& operator=(const Win32PaintedPeer&) = delete;
    ~Win32PaintedPeer() override;

    void changed(Change what) override;
    void repaintNow() override { form_.repaintNow(control_.bounds()); }
    bool focused() const override { return false; }
    void setFocus() override {}

private:
    TControl& control_;
    Win32FormPeer& form_;
    TRect shownAt_;
};

}  // namespace platform::win32
