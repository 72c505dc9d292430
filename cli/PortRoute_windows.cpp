/*
 * Sends --port and --device through the same Windows serial backend, so both routes reach the
 * UART's registers in the same way.
 */
#include "cli/PortRoute.h"
#include "platform/portio/Win32SerialBackend.h"

namespace cli {

platform::ComDeviceAssignment PortComDevices() {
    return platform::windowsComDevices();
}

// Windows lets no program at the I/O ports: its serial driver carries the UART's registers.
std::unique_ptr<platform::PortBackend> PortAccess(platform::SystemOs& os) {
    return std::make_unique<platform::Win32SerialBackend>(os);
}

std::unique_ptr<platform::PortBackend> SerialDriverAccess(platform::SystemOs& os) {
    return std::make_unique<platform::Win32SerialBackend>(os);
}

// The base address goes unused, as no port I/O happens here.
std::string PortAccessRefusal(const std::string& com, std::uint16_t) {
    return com + ": the serial driver cannot carry the port";
}

std::string LineHelp() {
    // The raw string keeps the backslashes of the device name as typed.
    return R"(  -d, --device PATH   a serial device by its Windows name (\\.\COM7)
  --port COM1|COM2    COM1 or COM2 through the Windows serial driver; this build has no
                      direct port I/O
)";
}

}  // namespace cli
