#pragma once

#include <memory>

#include "platform/os/ClaimedDevices.h"
#include "platform/portio/PortBackend.h"

namespace app {

// The PC's own I/O ports where the system permits them and the COM names keep their legacy
// UARTs; otherwise the UART registers are carried over the claimed serial devices.
std::unique_ptr<platform::PortBackend> ChoosePortBackend(bool comDevicesReassigned,
                                                         const platform::ClaimedDevices& claims);

}  // namespace app
