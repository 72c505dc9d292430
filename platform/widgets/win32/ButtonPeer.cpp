/*
 * Wraps a native push button: the click that the form reflects back becomes a UserClick() on the
 * control, other notifications go to the base class, and the caption is written to the window.
 */
#include "platform/widgets/win32/ButtonPeer.h"

namespace platform::win32 {

ButtonPeer::ButtonPeer(TButton& button, HWND form, const Scale& scale)
    : NativePeer(button, CreateChildWindow(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, form), scale),
      button_(button) {
    showAll();
}

bool ButtonPeer::reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        button_.UserClick();
        result = 0;
        return true;
    }
    return NativePeer::reflected(message, wParam, lParam, result);
}

void ButtonPeer::showContent() {
    SetWindowTextUtf8(window(), button_.caption());
}

}  // namespace platform::win32
