#pragma once

#include <string>

namespace platform {

// The system's own message for a Win32 error code, on one line.
std::string SystemErrorText(unsigned long error);

}  // namespace platform
