#pragma once

#include "platform/os/WindowsOs.h"
#include "platform/portio/SerialRegisterBackend.h"

namespace platform {

// The UART registers carried over the handles that the claims hold, through the system's comm
// functions: no program may do port I/O on Windows without a kernel driver.
class Win32SerialBackend final : public SerialRegisterBackend {
public:
    explicit Win32SerialBackend(WindowsOs& os);
};

}  // namespace platform
