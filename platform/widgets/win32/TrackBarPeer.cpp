#include "platform/widgets/win32/TrackBarPeer.h"

#include <commctrl.h>

#include <optional>

namespace platform::win32 {

namespace {

// Styles that follow the track bar's properties; the rest stay as made.
constexpr LONG_PTR shapeStyles = TBS_VERT | TBS_BOTH | TBS_TOP | TBS_NOTICKS;

LONG_PTR shapeStyle(const TTrackBar& trackBar) {
    LONG_PTR style = trackBar.orientation() == TTrackBarOrientation::Vertical ? TBS_VERT : TBS_HORZ;
    switch (trackBar.tickMarks()) {
        case TTickMarks::None:
            style |= TBS_NOTICKS;
            break;
        case TTickMarks::TopLeft:
            style |= TBS_TOP;
            break;
        case TTickMarks::Both:
            style |= TBS_BOTH;
            break;
    }
    return style;
}

std::optional<TScrollCode> scrollCode(WORD code) {
    switch (code) {
        case TB_LINEUP:
            return TScrollCode::LineUp;
        case TB_LINEDOWN:
            return TScrollCode::LineDown;
        case TB_PAGEUP:
            return TScrollCode::PageUp;
        case TB_PAGEDOWN:
            return TScrollCode::PageDown;
        case TB_TOP:
            return TScrollCode::Top;
        case TB_BOTTOM:
            return TScrollCode::Bottom;
        case TB_THUMBTRACK:
            return TScrollCode::ThumbTrack;
        case TB_THUMBPOSITION:
            return TScrollCode::ThumbPosition;
        case TB_ENDTRACK:
            return TScrollCode::EndScroll;
        default:
            return std::nullopt;
    }
}

}  // namespace

TrackBarPeer::TrackBarPeer(TTrackBar& trackBar, HWND form, const Scale& scale)
    : NativePeer(
          trackBar,
          CreateChildWindow(TRACKBAR_CLASSW,
                            DWORD(WS_TABSTOP | TBS_AUTOTICKS | shapeStyle(trackBar)), 0, form),
          scale),
      trackBar_(trackBar) {
    showAll();
}

bool TrackBarPeer::reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != WM_HSCROLL && message != WM_VSCROLL) {
        return NativePeer::reflected(message, wParam, lParam, result);
    }
    const std::optional<TScrollCode> code = scrollCode(LOWORD(wParam));
    if (code) {
        // The position word of the notification is 16 bits; the control's own is whole.
        const int position = int(::SendMessageW(window(), TBM_GETPOS, 0, 0));
        trackBar_.UserScroll(*code, position);
    }
    result = 0;
    return true;
}

void TrackBarPeer::showContent() {
    const HWND bar = window();
    const LONG_PTR style = ::GetWindowLongPtrW(bar, GWL_STYLE);
    const LONG_PTR wanted = (style & ~shapeStyles) | shapeStyle(trackBar_);
    if (wanted != style) {
        ::SetWindowLongPtrW(bar, GWL_STYLE, wanted);
        ::SetWindowPos(bar, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        ::InvalidateRect(bar, nullptr, TRUE);
    }
    ::SendMessageW(bar, TBM_SETRANGEMIN, FALSE, trackBar_.minimum());
    ::SendMessageW(bar, TBM_SETRANGEMAX, FALSE, trackBar_.maximum());
    ::SendMessageW(bar, TBM_SETLINESIZE, 0, trackBar_.lineSize());
    ::SendMessageW(bar, TBM_SETPAGESIZE, 0, trackBar_.pageSize());
    ::SendMessageW(bar, TBM_SETTICFREQ, WPARAM(trackBar_.frequency()), 0);
    ::SendMessageW(bar, TBM_SETPOS, TRUE, trackBar_.position());
}

}  // namespace platform::win32
