#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/os/ComDeviceAssignment.h"
#include "platform/os/SystemOs.h"
#include "platform/portio/PortBackend.h"

namespace cli {

// How this system reaches a COM port's UART; one file per system.

// The devices COM1 and COM2 stand for with --port.
platform::ComDeviceAssignment PortComDevices();
// The port access for --port.
std::unique_ptr<platform::PortBackend> PortAccess(platform::SystemOs& os);
// The port access for --device: the UART's registers carried over the claimed serial device.
std::unique_ptr<platform::PortBackend> SerialDriverAccess(platform::SystemOs& os);
// Why the port access for --port `com` ("COM2") at `base` did not open.
std::string PortAccessRefusal(const std::string& com, std::uint16_t base);
// The help text's lines for --device and --port.
std::string LineHelp();

}  // namespace cli
