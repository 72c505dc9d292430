/*
 * Finds the form from the message's top-level window and offers it the key as a shortcut, then
 * hands whatever was not taken to the dialog navigation; messages without a window or a form are
 * left to the caller.
 */
#include "platform/widgets/win32/FormMessages.h"

#include "platform/widgets/win32/Win32FormPeer.h"
#include "platform/widgets/win32/Win32Keys.h"

namespace platform::win32 {

bool TranslateFormMessage(MSG& message) {
    if (message.hwnd == nullptr) {
        return false;
    }
    const HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
    Win32FormPeer* peer = Win32FormPeer::of(root);
    if (peer == nullptr) {
        return false;
    }
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
        const TKey key = FromVirtualKey(message.wParam);
        if (key != TKey::None && peer->form().UserShortCut({key, HeldShiftState()})) {
            return true;
        }
    }
    return ::IsDialogMessageW(root, &message) != FALSE;
}

}  // namespace platform::win32
