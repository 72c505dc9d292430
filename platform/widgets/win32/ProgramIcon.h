#pragma once

#include <windows.h>

namespace platform::win32 {

// The program's icon at `size` pixels: the first icon in its resources, as the shell shows it.
HICON ProgramIcon(int size);

}  // namespace platform::win32
