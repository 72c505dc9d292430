/*
 * Shows a text control as a left-aligned STATIC child window and copies the caption into it
 * whenever the content is shown.
 */
#include "platform/widgets/win32/StaticTextPeer.h"

namespace platform::win32 {

StaticTextPeer::StaticTextPeer(TStaticText& text, HWND form, const Scale& scale)
    : NativePeer(text, CreateChildWindow(L"STATIC", SS_LEFT, 0, form), scale), text_(text) {
    showAll();
}

void StaticTextPeer::showContent() {
    SetWindowTextUtf8(window(), text_.caption());
}

}  // namespace platform::win32
