/*
 * Wraps a native check box, carrying the operator's toggles to the control and the control's
 * caption and check mark to the window.
 */
#include "platform/widgets/win32/CheckBoxPeer.h"

namespace platform::win32 {

CheckBoxPeer::CheckBoxPeer(TCheckBox& checkBox, HWND form, const Scale& scale)
    : NativePeer(checkBox, CreateChildWindow(L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, 0, form),
                 scale),
      checkBox_(checkBox) {
    showAll();
}

bool CheckBoxPeer::reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        // An auto check box has already flipped when BN_CLICKED comes, so BM_GETCHECK gives the
        // new state.
        checkBox_.UserToggle(::SendMessageW(window(), BM_GETCHECK, 0, 0) == BST_CHECKED);
        result = 0;
        return true;
    }
    return NativePeer::reflected(message, wParam, lParam, result);
}

void CheckBoxPeer::showContent() {
    SetWindowTextUtf8(window(), checkBox_.caption());
    ::SendMessageW(window(), BM_SETCHECK, checkBox_.isChecked() ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace platform::win32
