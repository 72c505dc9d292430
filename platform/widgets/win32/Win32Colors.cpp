/*
 * Resolves a widget colour to a COLORREF, reading system colours afresh on each call.
 */
#include "platform/widgets/win32/Win32Colors.h"

namespace platform::win32 {

COLORREF ToColorRef(TColor color) {
    if (!isSystemColor(color)) {
        return color & 0x00FFFFFF;
    }
    if (color == clGridLine) {
        const COLORREF light = ::GetSysColor(COLOR_3DLIGHT);
        // Darkens each channel to about 87%, rounding down: 227 becomes 197.
        return RGB(GetRValue(light) * 100 / 115, GetGValue(light) * 100 / 115,
                   GetBValue(light) * 100 / 115);
    }
    return ::GetSysColor(int(color & 0xFF));
}

}  // namespace platform::win32
