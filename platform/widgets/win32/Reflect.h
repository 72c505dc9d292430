#pragma once

#include <windows.h>

namespace platform::win32 {

// A native control's notifications arrive at its parent, the form: the form hands them back to
// the control's peer.
class ReflectTarget {
public:
    virtual ~ReflectTarget() = default;
    // A WM_COMMAND, WM_NOTIFY, WM_HSCROLL, WM_VSCROLL or WM_CTLCOLOR* that `child` sent. True when
    // the peer handled it; `result` is then the answer.
    virtual bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
};

void AttachReflectTarget(HWND child, ReflectTarget* target);
// Called by the form's window procedure; false for a message no peer took.
bool ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace platform::win32
