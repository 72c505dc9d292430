#include "platform/widgets/win32/Win32FormPeer.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "platform/os/WideText.h"
#include "platform/widgets/win32/ApplicationWindow.h"
#include "platform/widgets/win32/NativeColors.h"
#include "platform/widgets/win32/NativePeers.h"
#include "platform/widgets/win32/ProgramWindowClass.h"
#include "platform/widgets/win32/Reflect.h"
#include "platform/widgets/win32/Win32Canvas.h"

namespace platform::win32 {

namespace {

constexpr const wchar_t* ClassName = L"ZentrovaForm";
// A single border that does not resize, with the minimise and maximise buttons, as the original's.
constexpr DWORD Style =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD ExStyle = WS_EX_CONTROLPARENT;
// Posted, so that the tooltips are rebuilt once the controls being made are complete.
constexpr UINT SyncToolsMessage = WM_APP + 1;

ATOM formClass(WNDPROC procedure) {
    static const ATOM atom = RegisterProgramWindowClass(ClassName, procedure);
    return atom;
}

bool paintedByForm(const TControl& control) {
    return control.kind() == ControlKind::Painted || control.kind() == ControlKind::StatusBar;
}

struct OtherForms {
    HWND self;
    bool shown = false;
};

BOOL CALLBACK findShownForm(HWND window, LPARAM search) {
    auto& forms = *reinterpret_cast<OtherForms*>(search);
    if (window != forms.self && Win32FormPeer::of(window) != nullptr && ::IsWindowVisible(window)) {
        forms.shown = true;
    }
    return TRUE;
}

}  // namespace

Win32FormPeer::Win32FormPeer(TForm& form, GdiFonts& fonts, ApplicationWindow* application)
    : form_(form), fonts_(fonts), application_(application) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    ::CreateWindowExW(ExStyle, MAKEINTATOM(formClass(procedure)), L"", Style, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                      application != nullptr ? application->window() : nullptr, nullptr, instance,
                      this);
    if (application_ != nullptr) {
        application_->adopt(window_);
    }
}

Win32FormPeer::~Win32FormPeer() {
    if (application_ != nullptr) {
        application_->forget(window_);
    }
    if (tips_ != nullptr) {
        ::DestroyWindow(tips_);
    }
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
    if (bufferDc_ != nullptr) {
        ::SelectObject(bufferDc_, unselected_);
        ::DeleteDC(bufferDc_);
    }
    if (buffer_ != nullptr) {
        ::DeleteObject(buffer_);
    }
}

Win32FormPeer* Win32FormPeer::of(HWND window) {
    if (window == nullptr || ::GetClassLongPtrW(window, GCW_ATOM) != formClass(procedure)) {
        return nullptr;
    }
    return reinterpret_cast<Win32FormPeer*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

void Win32FormPeer::changed(FormChange what) {
    const Scale& scale = fonts_.scale();
    switch (what) {
        case FormChange::Caption:
            ::SetWindowTextW(window_, Widen(form_.caption()).c_str());
            break;
        case FormChange::Bounds: {
            RECT outer{0, 0, scale.px(form_.clientWidth()), scale.px(form_.clientHeight())};
            ::AdjustWindowRectEx(&outer, Style, FALSE, ExStyle);
            ::SetWindowPos(window_, nullptr, scale.px(form_.left()), scale.px(form_.top()),
                           outer.right - outer.left, outer.bottom - outer.top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        case FormChange::Font:
            font_ = fonts_.get(form_.font());
            break;
        case FormChange::Shortcuts:
            // TranslateFormMessage asks the form for each key.
            break;
        case FormChange::TabOrder: {
            // The dialog navigation runs through the tab stops in their order among the
            // form's children. Each move is many round trips under Wine: only those out of place
            // move.
            HWND previous = HWND_TOP;
            for (const TControl* control : form_.tabOrder()) {
                const HWND child = WindowOf(*control);
                const HWND before = ::GetWindow(child, GW_HWNDPREV);
                if (previous == HWND_TOP ? before != nullptr : before != previous) {
                    ::SetWindowPos(child, previous, 0, 0, 0, 0,
                                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                }
                previous = child;
            }
            for (const auto& control : form_.controls()) {
                if (paintedByForm(*control)) {
                    continue;
                }
                const HWND child = WindowOf(*control);
                const bool stop = std::find(form_.tabOrder().begin(), form_.tabOrder().end(),
                                            control.get()) != form_.tabOrder().end();
                const LONG_PTR style = ::GetWindowLongPtrW(child, GWL_STYLE);
                const LONG_PTR wanted = stop ? style | WS_TABSTOP : style & ~LONG_PTR(WS_TABSTOP);
                if (wanted != style) {
                    ::SetWindowLongPtrW(child, GWL_STYLE, wanted);
                }
            }
            break;
        }
    }
}

void Win32FormPeer::show() {
    if (application_ != nullptr) {
        // The way the program was started went to the taskbar button's window.
        application_->showForm(window_);
    } else {
        // The first show takes the way the program was started: normal, minimised or maximised.
        ::ShowWindow(window_, shown_ ? SW_SHOW : SW_SHOWDEFAULT);
    }
    shown_ = true;
    ::UpdateWindow(window_);
    syncTools();
}

bool Win32FormPeer::visible() const {
    return ::IsWindowVisible(window_) != FALSE;
}

bool Win32FormPeer::close() {
    if (!form_.UserClose()) {
        return false;
    }
    ::ShowWindow(window_, SW_HIDE);
    // As with Qt, the program ends when its last window closes.
    OtherForms others{window_};
    ::EnumThreadWindows(::GetCurrentThreadId(), findShownForm, reinterpret_cast<LPARAM>(&others));
    if (!others.shown) {
        ::PostQuitMessage(0);
    }
    return true;
}

void Win32FormPeer::repaintNow() {
    ::RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void Win32FormPeer::invalidate(const TRect& box) {
    // Showing the form paints all of it; until then each part would be a round trip to Wine's
    // server for nothing, hundreds while the form is built.
    if (!visible()) {
        return;
    }
    const RECT part = device(box);
    ::InvalidateRect(window_, &part, FALSE);
}

void Win32FormPeer::repaintNow(const TRect& box) {
    // Straight onto the window, past the update region: the gauge repaints for nearly every byte
    // of a transfer, and that way costs a millisecond each time under Wine. What else waits to
    // be painted still waits for the handler's end.
    RECT part = device(box);
    RECT client;
    ::GetClientRect(window_, &client);
    if (!::IntersectRect(&part, &part, &client)) {
        return;
    }
    const HDC dc = ::GetDC(window_);
    if (dc == nullptr) {
        return;
    }
    paint(dc, part);
    ::ReleaseDC(window_, dc);
}

void Win32FormPeer::toolsChanged() {
    if (!toolsPending_) {
        toolsPending_ = true;
        ::PostMessageW(window_, SyncToolsMessage, 0, 0);
    }
}

void Win32FormPeer::forget(const TControl& control) {
    if (tips_ != nullptr) {
        TOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.hwnd = window_;
        tool.uId = reinterpret_cast<UINT_PTR>(&control);
        ::SendMessageW(tips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    invalidate(control.bounds());
    toolsChanged();
}

RECT Win32FormPeer::device(const TRect& box) const {
    const Scale& scale = fonts_.scale();
    return {scale.px(box.left), scale.px(box.top), scale.px(box.left + box.width),
            scale.px(box.top + box.height)};
}

TPoint Win32FormPeer::logical(LPARAM at) const {
    const Scale& scale = fonts_.scale();
    return {scale.logical(GET_X_LPARAM(at)), scale.logical(GET_Y_LPARAM(at))};
}

LRESULT CALLBACK Win32FormPeer::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* peer =
            static_cast<Win32FormPeer*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        peer->window_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(peer));
    }
    auto* peer = reinterpret_cast<Win32FormPeer*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (peer == nullptr) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (ReflectToChild(message, wParam, lParam, result)) {
        return result;
    }
    return peer->handle(message, wParam, lParam);
}

LRESULT Win32FormPeer::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            const HDC dc = ::BeginPaint(window_, &ps);
            paint(dc, ps.rcPaint);
            ::EndPaint(window_, &ps);
            return 0;
        }
        case WM_PRINTCLIENT: {
            // Themed children draw the form behind them through this.
            RECT whole;
            ::GetClientRect(window_, &whole);
            paint(reinterpret_cast<HDC>(wParam), whole);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_ACTIVATE:
            activated(wParam);
            return 0;
        case WM_SIZE:
            if (wParam == SIZE_RESTORED) {
                form_.UserRestore(::GetActiveWindow() == window_);
            }
            return 0;
        case WM_SETCURSOR:
            if (reinterpret_cast<HWND>(wParam) == window_ && LOWORD(lParam) == HTCLIENT &&
                setCursor()) {
                return TRUE;
            }
            break;
        case WM_MOUSEMOVE:
            if (!trackingLeave_) {
                TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window_, 0};
                trackingLeave_ = ::TrackMouseEvent(&track) != FALSE;
            }
            form_.UserMouseMove(logical(lParam));
            return 0;
        case WM_LBUTTONDOWN:
            form_.UserMouseDown(logical(lParam));
            return 0;
        case WM_LBUTTONUP:
            form_.UserMouseUp(logical(lParam));
            return 0;
        case WM_MOUSELEAVE:
            trackingLeave_ = false;
            form_.UserMouseLeave();
            return 0;
        case WM_CAPTURECHANGED:
            form_.UserCaptureLost();
            return 0;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header->hwndFrom == tips_ && header->code == TTN_GETDISPINFOW) {
                return tooltipText(*reinterpret_cast<NMTTDISPINFOW*>(lParam));
            }
            break;
        }
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_MINIMIZE && application_ != nullptr) {
                application_->minimise();
                return 0;
            }
            break;
        case WM_DPICHANGED:
            dpiChanged(*reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_CLOSE:
            close();
            return 0;
        case SyncToolsMessage:
            syncTools();
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(window_, message, wParam, lParam);
}

// The form stays drawn at the system's DPI on every monitor; the frame follows the monitor's
// DPI, so the window is resized around an unchanged client area, where Windows suggests.
void Win32FormPeer::dpiChanged(const RECT& suggested) {
    const Scale& scale = fonts_.scale();
    RECT outer{0, 0, scale.px(form_.clientWidth()), scale.px(form_.clientHeight())};
    ::AdjustWindowRectExForDpi(&outer, Style, FALSE, ExStyle, ::GetDpiForWindow(window_));
    ::SetWindowPos(window_, nullptr, suggested.left, suggested.top, outer.right - outer.left,
                   outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32FormPeer::paint(HDC dc, const RECT& part) {
    // One buffer, in a DC of its own, for the window's life: the gauge repaints for every byte of
    // a transfer, and a new DC with the bitmap selected costs a third of a millisecond under Wine.
    RECT client;
    ::GetClientRect(window_, &client);
    if (bufferDc_ == nullptr) {
        bufferDc_ = ::CreateCompatibleDC(dc);
        if (bufferDc_ == nullptr) {
            return;
        }
        unselected_ = ::GetCurrentObject(bufferDc_, OBJ_BITMAP);
    }
    if (buffer_ == nullptr || bufferSize_.cx != client.right || bufferSize_.cy != client.bottom) {
        ::SelectObject(bufferDc_, unselected_);
        if (buffer_ != nullptr) {
            ::DeleteObject(buffer_);
        }
        buffer_ = ::CreateCompatibleBitmap(dc, client.right, client.bottom);
        bufferSize_ = {client.right, client.bottom};
        ::SelectObject(bufferDc_, buffer_);
    }
    const HDC buffer = bufferDc_;
    ::SetDCBrushColor(buffer, NativeColor(clBtnFace));
    ::FillRect(buffer, &part, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    for (const auto& control : form_.controls()) {
        if (!paintedByForm(*control) || !control->isVisible()) {
            continue;
        }
        const RECT box = device(control->bounds());
        RECT overlap;
        if (!::IntersectRect(&overlap, &box, &part)) {
            continue;
        }
        Win32Canvas canvas(buffer, fonts_, control->bounds());
        control->paint(canvas);
    }
    ::BitBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, buffer,
             part.left, part.top, SRCCOPY);
}

void Win32FormPeer::activated(WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        // The focus comes back to the same control, as in a dialog.
        const HWND focus = ::GetFocus();
        if (focus != nullptr && ::IsChild(window_, focus)) {
            savedFocus_ = focus;
        }
        return;
    }
    form_.UserActivate(HIWORD(wParam) != 0);
}

void Win32FormPeer::restoreFocus() {
    if (savedFocus_ != nullptr && ::IsWindow(savedFocus_) && ::IsChild(window_, savedFocus_)) {
        ::SetFocus(savedFocus_);
    } else {
        ::SetFocus(window_);
    }
}

void Win32FormPeer::captureMouse(bool capture) {
    if (capture) {
        ::SetCapture(window_);
    } else {
        ::ReleaseCapture();
    }
}

bool Win32FormPeer::setCursor() {
    POINT at;
    ::GetCursorPos(&at);
    ::ScreenToClient(window_, &at);
    const Scale& scale = fonts_.scale();
    const TGraphicControl* control =
        form_.paintedControlAt({scale.logical(at.x), scale.logical(at.y)});
    if (control == nullptr || control->cursor() != TCursor::HandPoint) {
        return false;
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    return true;
}

void Win32FormPeer::syncTools() {
    toolsPending_ = false;
    // Made with the first tools, once the form is up: under Wine a topmost window costs several
    // milliseconds, which the start-up's probe would otherwise wait for.
    if (tips_ == nullptr) {
        tips_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                  WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
    }
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    while (::SendMessageW(tips_, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool))) {
        ::SendMessageW(tips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    for (const auto& control : form_.controls()) {
        if (!control->isVisible()) {
            continue;
        }
        tool = TOOLINFOW{};
        tool.cbSize = sizeof(tool);
        tool.hwnd = window_;
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        if (paintedByForm(*control)) {
            tool.uFlags = TTF_SUBCLASS;
            tool.uId = reinterpret_cast<UINT_PTR>(control.get());
            tool.rect = device(control->bounds());
        } else {
            tool.uFlags = TTF_SUBCLASS | TTF_IDISHWND;
            tool.uId = reinterpret_cast<UINT_PTR>(WindowOf(*control));
        }
        ::SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

const TControl* Win32FormPeer::controlOfTool(UINT flags, UINT_PTR id) const {
    for (const auto& control : form_.controls()) {
        const bool windowed = !paintedByForm(*control);
        if ((flags & TTF_IDISHWND) != 0
                ? windowed && reinterpret_cast<UINT_PTR>(WindowOf(*control)) == id
                : !windowed && reinterpret_cast<UINT_PTR>(control.get()) == id) {
            return control.get();
        }
    }
    return nullptr;
}

LRESULT Win32FormPeer::tooltipText(NMTTDISPINFOW& info) {
    // The hint as it is now: an empty one shows no tip.
    const TControl* control = controlOfTool(info.uFlags, info.hdr.idFrom);
    tipText_ = control != nullptr ? Widen(control->shownHint()) : std::wstring();
    info.lpszText = tipText_.data();
    info.hinst = nullptr;
    return 0;
}

HWND WindowOf(const TForm& form) {
    return static_cast<const Win32FormPeer&>(form.peer()).window();
}

}  // namespace platform::win32
