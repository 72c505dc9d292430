/*
 * Looks up the C library's message for an errno value.
 */
#include "platform/os/DeviceErrorText.h"

#include <cstring>

namespace platform {

std::string DeviceErrorText(int error) {
    return std::strerror(error);
}

}  // namespace platform
