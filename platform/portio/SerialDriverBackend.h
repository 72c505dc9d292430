#pragma once

#include "platform/os/ClaimedDevices.h"
#include "platform/portio/SerialRegisterBackend.h"

namespace platform {

// The UART registers carried over the terminals that the claims hold, through the system's
// serial driver: the line is set to mark each byte received with an error, so that the line
// status shows the error with the byte.
class SerialDriverBackend final : public SerialRegisterBackend {
public:
    explicit SerialDriverBackend(ClaimedDevices& claims);
};

}  // namespace platform
