/*
 * Picks the Linux ways to a UART: direct port I/O for --port and the serial driver for --device,
 * with the help and refusal texts that go with them.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/PortRoute.h"
#include "platform/portio/DirectPortBackend.h"
#include "platform/portio/SerialDriverBackend.h"

namespace cli {

namespace {

std::string systemReason(int error) {
    // flock's answer for a device that another program holds says nothing to a reader.
    if (error == EWOULDBLOCK || error == EBUSY) {
        return "in use by another program";
    }
    // Zero means no system error was left, which strerror would report as success.
    return error != 0 ? std::strerror(error) : "refused";
}

}  // namespace

platform::ComDeviceAssignment PortComDevices() {
    return platform::defaultComDevices();
}

std::unique_ptr<platform::PortBackend> PortAccess(platform::SystemOs&) {
    return std::make_unique<platform::DirectPortBackend>();
}

std::unique_ptr<platform::PortBackend> SerialDriverAccess(platform::SystemOs& os) {
    return std::make_unique<platform::SerialDriverBackend>(os);
}

// The reason is taken from errno, so this has to be called straight after the failed open, before
// another call changes it.
std::string PortAccessRefusal(const std::string& com, std::uint16_t base) {
    // "0xFFFF" and its terminator take seven.
    char port[8];
    std::snprintf(port, sizeof port, "0x%X", unsigned{base});
    return com + ": port I/O at " + port + " refused (" + systemReason(errno) +
           "); it needs CAP_SYS_RAWIO, or give --device";
}

std::string LineHelp() {
    return R"(  -d, --device PATH   a serial device (a USB adapter, /dev/ttyS1, a pseudo-terminal)
  --port COM1|COM2    the legacy UART at 0x3F8 or 0x2F8, driven through port I/O
                      (needs CAP_SYS_RAWIO); its device /dev/ttyS0 or /dev/ttyS1 is claimed
)";
}

}  // namespace cli
