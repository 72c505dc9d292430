#include "platform/widgets/win32/NativePeer.h"

#include "platform/os/WideText.h"
#include "platform/widgets/win32/Fonts.h"
#include "platform/widgets/win32/NativeColors.h"

namespace platform::win32 {

namespace {

// Ids above the dialog commands (IDOK, IDCANCEL...), so that a control never answers for them.
int nextChildId() {
    static int id = 1000;
    return id++;
}

}  // namespace

HWND CreateChildWindow(const wchar_t* className, DWORD style, DWORD exStyle, HWND form) {
    return ::CreateWindowExW(exStyle, className, L"", style | WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0,
                             0, form, reinterpret_cast<HMENU>(INT_PTR(nextChildId())),
                             ::GetModuleHandleW(nullptr), nullptr);
}

std::string WindowText(HWND window) {
    std::wstring text(std::size_t(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(::GetWindowTextW(window, text.data(), int(text.size()))));
    return Narrow(text);
}

void SetWindowTextUtf8(HWND window, const std::string& text) {
    ::SetWindowTextW(window, Widen(text).c_str());
}

NativePeer::NativePeer(TControl& control, HWND window, const Scale& scale)
    : control_(control), window_(window), scale_(scale) {
    AttachReflectTarget(window_, this);
}

NativePeer::~NativePeer() {
    // The form may have gone first and taken its children with it.
    if (::IsWindow(window_)) {
        if (windowProcedure_ != nullptr) {
            ::SetWindowLongPtrW(window_, GWLP_WNDPROC, LONG_PTR(windowProcedure_));
        }
        AttachReflectTarget(window_, nullptr);
        ::DestroyWindow(window_);
    }
    if (font_ != nullptr) {
        ::DeleteObject(font_);
    }
}

void NativePeer::changed(Change what) {
    switch (what) {
        case Change::Bounds: {
            const TRect& box = control_.bounds();
            const TRect wanted{scale_.px(box.left), scale_.px(box.top), scale_.px(box.width),
                               scale_.px(box.height + roomBelow())};
            // Each move is a round trip to the display under Wine, and every control is placed
            // twice while the form is built.
            if (wanted != placed_) {
                ::SetWindowPos(window_, nullptr, wanted.left, wanted.top, wanted.width,
                               wanted.height, SWP_NOZORDER | SWP_NOACTIVATE);
                placed_ = wanted;
            }
            break;
        }
        case Change::Visible:
            ::ShowWindow(window_, control_.isVisible() ? SW_SHOWNOACTIVATE : SW_HIDE);
            break;
        case Change::Enabled:
            ::EnableWindow(window_, control_.isEnabled() ? TRUE : FALSE);
            break;
        case Change::Font: {
            HFONT old = font_;
            font_ = MakeFont(control_.font(), scale_);
            ::SendMessageW(window_, WM_SETFONT, WPARAM(font_), TRUE);
            if (old != nullptr) {
                ::DeleteObject(old);
            }
            break;
        }
        case Change::Content:
            showContent();
            break;
        case Change::Hint:
        case Change::Cursor:
            // The form shows the tooltips; no windowed control has a cursor of its own.
            break;
    }
}

void NativePeer::showAll() {
    for (Change what : {Change::Bounds, Change::Enabled, Change::Font, Change::Content}) {
        changed(what);
    }
    changed(Change::Visible);
}

// Not the common controls' SetWindowSubclass: under Wine it asks the server for a window property
// on every message, hundreds of round trips while the form is built. The peer sits in the
// window's user data, which the application owns on every window class.
void NativePeer::subclass() {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, LONG_PTR(this));
    windowProcedure_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window_, GWLP_WNDPROC, LONG_PTR(&NativePeer::subclassProcedure)));
}

LRESULT CALLBACK NativePeer::subclassProcedure(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
    auto* peer = reinterpret_cast<NativePeer*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    return peer->windowMessage(message, wParam, lParam);
}

LRESULT NativePeer::windowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return callWindowProcedure(message, wParam, lParam);
}

LRESULT NativePeer::callWindowProcedure(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::CallWindowProcW(windowProcedure_, window_, message, wParam, lParam);
}

void NativePeer::repaintNow() {
    ::RedrawWindow(window_, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

bool NativePeer::focused() const {
    const HWND focus = ::GetFocus();
    // A combo box's focus sits in its edit field.
    return focus != nullptr && (focus == window_ || ::IsChild(window_, focus));
}

void NativePeer::setFocus() {
    ::SetFocus(window_);
}

bool NativePeer::reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            break;
        default:
            return false;
    }
    const TColor ink = control_.font().color;
    if (ink == clWindowText) {
        return false;
    }
    result = ::DefWindowProcW(::GetParent(window_), message, wParam, lParam);
    ::SetTextColor(reinterpret_cast<HDC>(wParam), NativeColor(ink));
    return true;
}

}  // namespace platform::win32
