#pragma once

#include <windows.h>

#include "platform/widgets/Colors.h"

namespace platform::win32 {

// A control's colour as GDI takes it; the system's colours from the current scheme.
COLORREF ToColorRef(TColor color);

}  // namespace platform::win32
