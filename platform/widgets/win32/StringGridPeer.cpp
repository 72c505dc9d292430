/*
 * Runs the grid's window: input is turned into calls on the grid, and the grid's state is read
 * back to set the scroll bar and paint the cells. The grid owns the selection and the scroll
 * position, so nothing about them is stored here. Messages reach the peer through a pointer in the
 * window's user data, set after creation and cleared on destruction. Mouse positions are converted
 * from device to logical pixels on the way in, and cell boxes the other way when painting.
 */
#include "platform/widgets/win32/StringGridPeer.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/os/WideText.h"
#include "platform/widgets/win32/NativeColors.h"

namespace platform::win32 {

namespace {

constexpr const wchar_t* className = L"ZentrovaStringGrid";
constexpr int textMargin = 2;

// The class is registered on the first call only, so that call's procedure serves every grid
// window. A failed registration is remembered too and gives nullptr each time.
const wchar_t* registeredClass(WNDPROC windowProc) {
    static const bool registered = [windowProc] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        // Double clicks arrive as such, so that the second press of one selects nothing.
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = className;
        return ::RegisterClassExW(&windowClass) != 0;
    }();
    return registered ? className : nullptr;
}

TKey keyOf(WPARAM virtualKey) {
    switch (virtualKey) {
        case VK_UP:
            return TKey::Up;
        case VK_DOWN:
            return TKey::Down;
        case VK_LEFT:
            return TKey::Left;
        case VK_RIGHT:
            return TKey::Right;
        case VK_PRIOR:
            return TKey::PageUp;
        case VK_NEXT:
            return TKey::PageDown;
        case VK_HOME:
            return TKey::Home;
        case VK_END:
            return TKey::End;
        default:
            return TKey::None;
    }
}

bool keyDown(int virtualKey) {
    // The high bit tells that the key is down as of the message being handled, not at this very
    // moment.
    return (::GetKeyState(virtualKey) & 0x8000) != 0;
}

// GDI objects made for one paint and put back when it ends.
class SolidBrush {
public:
    explicit SolidBrush(TColor color) : brush_(::CreateSolidBrush(NativeColor(color))) {}
    ~SolidBrush() { ::DeleteObject(brush_); }
    SolidBrush(const SolidBrush&) = delete;
    SolidBrush& operator=(const SolidBrush&) = delete;
    HBRUSH get() const { return brush_; }

private:
    HBRUSH brush_;
};

void fill(HDC dc, const RECT& box, TColor color) {
    const SolidBrush brush(color);
    ::FillRect(dc, &box, brush.get());
}

}  // namespace

StringGridPeer::StringGridPeer(TStringGrid& grid, HWND form, const Scale& scale)
    : NativePeer(grid,
                 CreateChildWindow(registeredClass(&StringGridPeer::windowProc),
                                   WS_TABSTOP | WS_VSCROLL, 0, form),
                 scale),
      grid_(grid) {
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
            // Keeps dialog-style keyboard handling from using the arrow keys to move the focus;
            // Tab is not claimed and still leaves the grid.
            return DLGC_WANTARROWS;
        case WM_KEYDOWN:
            // Keys without a mapping go in as TKey::None; whatever the grid turns down gets the
            // default handling.
            if (grid_.UserKeyDown(keyOf(wParam), {keyDown(VK_SHIFT), keyDown(VK_CONTROL)})) {
                return 0;
            }
            break;
        case WM_LBUTTONDOWN:
            ::SetFocus(self);
            ::SetCapture(self);
            grid_.UserMouseDown(cellAt(lParam), (wParam & MK_SHIFT) != 0);
            return 0;
        case WM_LBUTTONDBLCLK:
            // The first press of the pair has selected; the second is no press of its own.
            ::SetCapture(self);
            return 0;
        case WM_MOUSEMOVE:
            if ((wParam & MK_LBUTTON) != 0) {
                grid_.UserMouseMove(cellAt(lParam));
            }
            return 0;
        case WM_LBUTTONUP:
            // Releasing the capture sends WM_CAPTURECHANGED at once, so the grid hears of this
            // release there and again below. UserMouseUp therefore has to bear repeated calls.
            if (::GetCapture() == self) {
                ::ReleaseCapture();
            }
            grid_.UserMouseUp();
            return 0;
        case WM_CAPTURECHANGED:
            // Also reached when another window takes the capture in the middle of a drag, where no
            // button release would follow.
            grid_.UserMouseUp();
            return 0;
        case WM_MOUSEWHEEL:
            grid_.UserWheel(GET_WHEEL_DELTA_WPARAM(wParam));
            return 0;
        case WM_VSCROLL:
            scroll(LOWORD(wParam));
            return 0;
        // The focus and the enabled state change how the current cell and the block look, so the
        // grid is repainted before the default handling.
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_ENABLE:
            ::InvalidateRect(self, nullptr, FALSE);
            break;
        case WM_ERASEBKGND:
            // Claims the background is erased: painting covers the whole client area, and an erase
            // before it would flicker.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            const HDC screen = ::BeginPaint(self, &ps);
            RECT client;
            ::GetClientRect(self, &client);
            // Drawn off screen and put up at once, so that no half-drawn grid flickers.
            const HDC buffer = ::CreateCompatibleDC(screen);
            // Made to match the screen DC, since a new memory DC holds a monochrome bitmap and
            // would give another one.
            const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
            // The old bitmap is kept to be selected back, because a bitmap still selected into a
            // DC cannot be deleted.
            const HGDIOBJ oldBitmap = ::SelectObject(buffer, bitmap);
            paint(buffer, client);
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

// Covers the client area with the cell colour, then draws the rows from the top one down: lines,
// cell background, text and focus frame, each over the one before.
void StringGridPeer::paint(HDC dc, const RECT& client) const {
    const Scale& s = scale();
    fill(dc, client, grid_.cellColor());
    const HGDIOBJ oldFont = ::SelectObject(dc, font());
    ::SetBkMode(dc, TRANSPARENT);
    const bool enabled = grid_.isEnabled();
    const bool focused = ::GetFocus() == window();
    const int line = std::max(1, s.px(1));

    for (int row = grid_.topRow(); row < grid_.rowCount(); ++row) {
        // Rows starting at or below the lower edge cannot be seen, which ends the loop early on
        // long grids.
        if (s.px(grid_.cellRect(0, row).top) >= client.bottom) {
            break;
        }
        for (int col = 0; col < grid_.colCount(); ++col) {
            const TRect logical = grid_.cellRect(col, row);
            // Edges are scaled, not widths, so that neighbouring cells meet without gaps. At 120
            // dpi a cell from 1 to 2 covers 1 to 3, while its width scaled alone would give 1.
            const RECT box{s.px(logical.left), s.px(logical.top),
                           s.px(logical.left + logical.width), s.px(logical.top + logical.height)};
            const bool fixed = col < grid_.fixedCols();
            const bool current = col == grid_.currentCol() && row == grid_.currentRow();

            // The grid lines sit right of and below each cell.
            const TColor lineColor = fixed ? cl3DDkShadow : clGridLine;
            fill(dc, {box.right, box.top, box.right + line, box.bottom + line}, lineColor);
            fill(dc, {box.left, box.bottom, box.right + line, box.bottom + line}, lineColor);

            TColor ink = grid_.textColor();
            if (fixed) {
                // Fixed cells get a raised edge and never the highlight. The shadow goes on after
                // the light sides and so takes the two corners they share.
                fill(dc, box, grid_.fixedColor());
                fill(dc, {box.left, box.top, box.right, box.top + line}, clBtnHighlight);
                fill(dc, {box.left, box.top, box.left + line, box.bottom}, clBtnHighlight);
                fill(dc, {box.left, box.bottom - line, box.right, box.bottom}, clBtnShadow);
                fill(dc, {box.right - line, box.top, box.right, box.bottom}, clBtnShadow);
            } else if (enabled && grid_.inBlock(col, row) && !(current && focused)) {
                // Reached for block cells of an enabled grid, except the current one while
                // focused, which keeps its plain background for the focus frame.
                fill(dc, box, clHighlight);
                ink = clHighlightText;
            }

            const std::wstring text = Widen(grid_.cell(col, row));
            if (!text.empty()) {
                // DrawTextW clips to this rectangle, so long text stops at the margin and does not
                // run into the next cell.
                RECT inner{box.left + s.px(textMargin), box.top, box.right - s.px(textMargin),
                           box.bottom};
                ::SetTextColor(dc, NativeColor(ink));
                ::DrawTextW(dc, text.c_str(), int(text.size()), &inner,
                            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            }
            // DrawFocusRect inverts the pixels, so a second call on the same box would remove the
            // frame; each paint starts from a fresh background.
            if (current && focused && enabled && !fixed) {
                ::DrawFocusRect(dc, &box);
            }
        }
    }
    ::SelectObject(dc, oldFont);
}

}  // namespace platform::win32
