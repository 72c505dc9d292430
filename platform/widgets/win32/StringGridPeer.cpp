#include "platform/widgets/win32/StringGridPeer.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/widgets/win32/Win32Canvas.h"
#include "platform/widgets/win32/Win32Keys.h"

namespace platform::win32 {

namespace {

constexpr const wchar_t* className = L"ZentrovaStringGrid";

// The class is registered on the first call only, so that call's procedure serves every grid
// window. A failed registration is remembered too and gives nullptr each time.
const wchar_t* registeredClass(WNDPROC windowProc) {
    static const bool registered = [windowProc] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        // Double clicks arrive as such, so that the grid can tell the second press of one.
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = className;
        return ::RegisterClassExW(&windowClass) != 0;
    }();
    return registered ? className : nullptr;
}

}  // namespace

StringGridPeer::StringGridPeer(TStringGrid& grid, HWND form, const Scale& scale)
    : NativePeer(grid,
                 CreateChildWindow(registeredClass(&StringGridPeer::windowProc),
                                   WS_TABSTOP | WS_VSCROLL, 0, form),
                 scale),
      grid_(grid),
      fonts_(scale) {
    // Messages before this one, from the window's making, get the default handling.
    ::SetWindowLongPtrW(window(), GWLP_USERDATA, LONG_PTR(this));
    showAll();
}

StringGridPeer::~StringGridPeer() {
    // The window's last messages, as it is destroyed, find no grid any more.
    ::SetWindowLongPtrW(window(), GWLP_USERDATA, 0);
}

LRESULT CALLBACK StringGridPeer::windowProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    auto* peer = reinterpret_cast<StringGridPeer*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (peer == nullptr) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    return peer->handle(message, wParam, lParam);
}

// Converts to logical pixels before asking the grid: at 144 dpi a device x of 30 becomes (2880 +
// 72) / 144 = 20.
TPoint StringGridPeer::cellAt(LPARAM lParam) const {
    // Under a capture the mouse may lie left of or above the window: signed coordinates.
    return grid_.cellAt(
        {scale().logical(GET_X_LPARAM(lParam)), scale().logical(GET_Y_LPARAM(lParam))});
}

LRESULT StringGridPeer::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND self = window();
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_KEYDOWN:
            if (grid_.UserKeyDown(FromVirtualKey(wParam), HeldShiftState())) {
                return 0;
            }
            break;
        case WM_LBUTTONDOWN:
            ::SetFocus(self);
            ::SetCapture(self);
            grid_.UserMouseDown(cellAt(lParam), (wParam & MK_SHIFT) != 0);
            return 0;
        case WM_LBUTTONDBLCLK:
            ::SetCapture(self);
            grid_.UserMouseDown(cellAt(lParam), (wParam & MK_SHIFT) != 0, 2);
            return 0;
        case WM_MOUSEMOVE:
            if ((wParam & MK_LBUTTON) != 0) {
                grid_.UserMouseMove(cellAt(lParam));
            }
            return 0;
        case WM_LBUTTONUP:
            if (::GetCapture() == self) {
                ::ReleaseCapture();
            }
            grid_.UserMouseUp();
            return 0;
        case WM_CAPTURECHANGED:
            grid_.UserMouseUp();
            return 0;
        case WM_MOUSEWHEEL:
            grid_.UserWheel(GET_WHEEL_DELTA_WPARAM(wParam));
            return 0;
        case WM_VSCROLL:
            scroll(LOWORD(wParam));
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_ENABLE:
            ::InvalidateRect(self, nullptr, FALSE);
            break;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            const HDC screen = ::BeginPaint(self, &ps);
            RECT client;
            ::GetClientRect(self, &client);
            // Drawn off screen and put up at once, so that no half-drawn grid flickers.
            const HDC buffer = ::CreateCompatibleDC(screen);
            const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
            const HGDIOBJ oldBitmap = ::SelectObject(buffer, bitmap);
            {
                // One more logical pixel, so that no device column is left out by rounding.
                const int width = scale().logical(client.right) + 1;
                Win32Canvas canvas(buffer, fonts_, {0, 0, width, grid_.height()});
                grid_.paintCells(canvas, width);
            }
            ::BitBlt(screen, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
            ::SelectObject(buffer, oldBitmap);
            ::DeleteObject(bitmap);
            ::DeleteDC(buffer);
            ::EndPaint(self, &ps);
            return 0;
        }
        default:
            break;
    }
    return ::DefWindowProcW(self, message, wParam, lParam);
}

// A window's own scroll bar moves only where its window puts it, by the code it reports.
void StringGridPeer::scroll(WORD code) {
    const int top = grid_.topRow();
    // At least one row, so that paging still moves when no row counts as visible.
    const int page = std::max(1, grid_.visibleRows());
    switch (code) {
        case SB_LINEUP:
            // Targets are not limited here: with row 0 on top this asks for row -1, and the grid
            // decides what becomes of it.
            grid_.UserScrollTo(top - 1);
            break;
        case SB_LINEDOWN:
            grid_.UserScrollTo(top + 1);
            break;
        case SB_PAGEUP:
            grid_.UserScrollTo(top - page);
            break;
        case SB_PAGEDOWN:
            grid_.UserScrollTo(top + page);
            break;
        case SB_TOP:
            grid_.UserScrollTo(0);
            break;
        case SB_BOTTOM:
            grid_.UserScrollTo(grid_.maxTopRow());
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO info{};
            info.cbSize = sizeof(info);
            // The message has only 16 bits for the thumb position; the scroll info gives it in
            // full during the drag.
            info.fMask = SIF_TRACKPOS;
            ::GetScrollInfo(window(), SB_VERT, &info);
            grid_.UserScrollTo(info.nTrackPos);
            break;
        }
        default:
            break;
    }
}

void StringGridPeer::showContent() {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The range includes its last value, so 64 rows give 0 to 63. With a page of 10 the bar then
    // stops at 63 - 10 + 1 = 54, which puts the last row at the bottom.
    info.nMax = std::max(0, grid_.rowCount() - 1);
    info.nPage = UINT(std::max(1, grid_.visibleRows()));
    info.nPos = grid_.topRow();
    // Setting the bar redraws it at once, a few milliseconds under Wine: filling 64 rows cell by
    // cell would hold the window for a second.
    SCROLLINFO shown{};
    shown.cbSize = sizeof(shown);
    shown.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // If the bar's present state cannot be read, it is set regardless.
    if (!::GetScrollInfo(window(), SB_VERT, &shown) || shown.nMin != info.nMin ||
        shown.nMax != info.nMax || shown.nPage != info.nPage || shown.nPos != info.nPos) {
        ::SetScrollInfo(window(), SB_VERT, &info, TRUE);
    }
    ::InvalidateRect(window(), nullptr, FALSE);
}

}  // namespace platform::win32
