#include "platform/widgets/win32/EditPeer.h"

#include <algorithm>

namespace platform::win32 {

namespace {

// Bit 30 of a key message: the key was already down, so this is an auto-repeat.
constexpr LPARAM repeatBit = LPARAM(1) << 30;

bool isEnter(const MSG* message) {
    return message != nullptr && (message->message == WM_KEYDOWN || message->message == WM_CHAR) &&
           message->wParam == VK_RETURN;
}

}  // namespace

EditPeer::EditPeer(TEdit& edit, HWND form, const Scale& scale)
    : NativePeer(edit,
                 CreateChildWindow(L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, form),
                 scale),
      edit_(edit) {
    subclass();
    showAll();
}

LRESULT EditPeer::windowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE: {
            const LRESULT code = callWindowProcedure(message, wParam, lParam);
            return isEnter(reinterpret_cast<const MSG*>(lParam)) ? code | DLGC_WANTMESSAGE : code;
        }
        case WM_CHAR:
            edit_.UserKeyPress(char32_t(wParam), (lParam & repeatBit) != 0);
            break;
        default:
            break;
    }
    return callWindowProcedure(message, wParam, lParam);
}

bool EditPeer::reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
        if (!showing_) {
            edit_.UserTextChanged(WindowText(window()));
        }
        result = 0;
        return true;
    }
    return NativePeer::reflected(message, wParam, lParam, result);
}

void EditPeer::showContent() {
    // 0 lifts the limit to the control's largest.
    ::SendMessageW(window(), EM_SETLIMITTEXT, WPARAM(std::max(0, edit_.maxLength())), 0);
    // Rewriting the same text would put the caret back at the start while the operator types.
    if (WindowText(window()) != edit_.text()) {
        showing_ = true;
        SetWindowTextUtf8(window(), edit_.text());
        showing_ = false;
    }
}

}  // namespace platform::win32
