/*
 * Routes a notification from the form back to the child that sent it. The target pointer is kept
 * as a property on the child window, so the form needs no table of its own.
 */
#include "platform/widgets/win32/Reflect.h"

namespace platform::win32 {

namespace {

constexpr const wchar_t* PeerProperty = L"ZentrovaReflectTarget";

// WM_NOTIFY carries a pointer to a header that names the sender; the other accepted messages carry
// the child's handle itself, which is null for menu commands.
HWND sender(UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
    }
    return reinterpret_cast<HWND>(lParam);
}

}  // namespace

// Stores a borrowed pointer; passing nullptr detaches it, which must happen before the target
// dies.
void AttachReflectTarget(HWND child, ReflectTarget* target) {
    if (target != nullptr) {
        ::SetPropW(child, PeerProperty, target);
    } else {
        ::RemovePropW(child, PeerProperty);
    }
}

bool ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORLISTBOX:
            break;
        default:
            return false;
    }
    const HWND child = sender(message, wParam, lParam);
    if (child == nullptr) {
        return false;
    }
    auto* target = static_cast<ReflectTarget*>(::GetPropW(child, PeerProperty));
    return target != nullptr && target->reflected(message, wParam, lParam, result);
}

}  // namespace platform::win32
