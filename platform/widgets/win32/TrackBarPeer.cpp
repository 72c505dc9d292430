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
    subclass();
    showAll();
}

LRESULT TrackBarPeer::windowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEWHEEL:
            // Stepped by the track bar, since not every trackbar steps on the wheel (Wine's does
            // not).
            trackBar_.UserWheel(GET_WHEEL_DELTA_WPARAM(wParam));
            return 0;
        case WM_LBUTTONUP: {
            releasing_ = true;
            endsInRelease_ = 0;
            const LRESULT result = callWindowProcedure(message, wParam, lParam);
            releasing_ = false;
            return result;
        }
        default:
            break;
    }
    return callWindowProcedure(message, wParam, lParam);
}

bool TrackBarPeer::reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != WM_HSCROLL && message != WM_VSCROLL) {
        return NativePeer::reflected(message, wParam, lParam, result);
    }
    const std::optional<TScrollCode> code = scrollCode(LOWORD(wParam));
    // Wine's trackbar ends a mouse track twice, for the release and for the capture it lets go;
    // Windows ends it once.
    if (code == TScrollCode::EndScroll && releasing_ && endsInRelease_++ > 0) {
        result = 0;
        return true;
    }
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
    // Most changes only move the thumb, many times in a drag: the rest is sent when it changes.
    const Steps steps{trackBar_.minimum(), trackBar_.maximum(), trackBar_.lineSize(),
                      trackBar_.pageSize(), trackBar_.frequency()};
    if (steps != shownSteps_) {
        ::SendMessageW(bar, TBM_SETRANGEMIN, FALSE, steps.minimum);
        ::SendMessageW(bar, TBM_SETRANGEMAX, FALSE, steps.maximum);
        ::SendMessageW(bar, TBM_SETLINESIZE, 0, steps.line);
        ::SendMessageW(bar, TBM_SETPAGESIZE, 0, steps.page);
        ::SendMessageW(bar, TBM_SETTICFREQ, WPARAM(steps.frequency), 0);
        shownSteps_ = steps;
    }
    if (::SendMessageW(bar, TBM_GETPOS, 0, 0) != trackBar_.position()) {
        ::SendMessageW(bar, TBM_SETPOS, TRUE, trackBar_.position());
    }
}

}  // namespace platform::win32
