#pragma once

#include <windows.h>

#include "platform/widgets/TFont.h"
#include "platform/widgets/win32/Scale.h"

namespace platform::win32 {

// A GDI font for a control's font at the screen's scale; the caller owns it (DeleteObject).
// "MS Sans Serif" is mapped by the system to the face it has for it.
HFONT MakeFont(const TFont& font, const Scale& scale);

}  // namespace platform::win32
