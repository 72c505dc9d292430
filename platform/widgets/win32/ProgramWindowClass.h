#pragma once

#include <windows.h>

namespace platform::win32 {

// Registers a class of the program's top-level windows, `name`, handled by `procedure`: the
// arrow cursor and the program's icon, the first in its resources, as the shell shows it.
ATOM RegisterProgramWindowClass(const wchar_t* name, WNDPROC procedure);

}  // namespace platform::win32
