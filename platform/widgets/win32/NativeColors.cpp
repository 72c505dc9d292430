#include "platform/widgets/win32/NativeColors.h"

namespace platform::win32 {

namespace {

// A shade below the scheme's light 3-D colour, for the lines between a grid's free cells.
COLORREF darker(COLORREF color) {
    const auto shade = [](int component) { return BYTE(component * 100 / 115); };
    return RGB(shade(GetRValue(color)), shade(GetGValue(color)), shade(GetBValue(color)));
}

}  // namespace

COLORREF NativeColor(TColor color) {
    if (color == clGridLine) {
        return darker(::GetSysColor(COLOR_3DLIGHT));
    }
    if (isSystemColor(color)) {
        return ::GetSysColor(int(color & 0xFF));
    }
    // TColor already is 0x00BBGGRR.
    return COLORREF(color);
}

}  // namespace platform::win32
