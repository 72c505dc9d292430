#pragma once

#include <windows.h>

#include "platform/widgets/Colors.h"

namespace platform::win32 {

// A control colour as GDI takes it, the scheme's colours from the system's palette.
COLORREF NativeColor(TColor color);

}  // namespace platform::win32
