#pragma once

#include <string>

namespace platform {

// The system's own words for the error of a refused call on a serial device (a DeviceFailure's):
// an errno value on Linux, a Win32 error code on Windows.
std::string DeviceErrorText(int error);

}  // namespace platform
