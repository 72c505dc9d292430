/*
 * Passes the Win32 code to SystemErrorText as the unsigned type it takes.
 */
#include "platform/os/DeviceErrorText.h"
#include "platform/os/SystemErrorText.h"

namespace platform {

std::string DeviceErrorText(int error) {
    return SystemErrorText(static_cast<unsigned long>(error));
}

}  // namespace platform
