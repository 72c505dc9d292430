#pragma once

#include <windows.h>

#include "platform/widgets/Keys.h"

namespace platform::win32 {

// TKey::None for a key the controls do not act on.
TKey FromVirtualKey(WPARAM key);
// The Shift and Ctrl keys as they are held now, for the key message being handled.
TShiftState HeldShiftState();

}  // namespace platform::win32
