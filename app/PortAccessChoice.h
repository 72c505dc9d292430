#pragma once

#include <memory>

#include "platform/os/ClaimedDevices.h"
#include "platform/os/ComDeviceAssignment.h"
#include "platform/portio/PortBackend.h"

namespace app {

// The PC's own I/O ports for the two COM ranges, granted now, or null where the system does
// not permit port I/O. Taken before any right is given up: it cannot be had afterwards.
std::unique_ptr<platform::PortBackend> TakeDirectPortAccess();

// Each COM port reaches its UART through `direct` while it stands for its legacy device
// (`legacy`: COM1 ttyS0, COM2 ttyS1); any other device, and every device without `direct`,
// is reached by carrying the UART registers over the claimed device.
std::unique_ptr<platform::PortBackend> ChoosePortBackend(
    std::unique_ptr<platform::PortBackend> direct, platform::ClaimedDevices& claims,
    const platform::ComDeviceAssignment& legacy = platform::defaultComDevices());

}  // namespace app
