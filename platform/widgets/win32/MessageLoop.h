#pragma once

namespace platform::win32 {

// Runs the thread's messages until WM_QUIT, the window's keys first, and returns the quit's
// exit code.
int RunMessageLoop();

}  // namespace platform::win32
