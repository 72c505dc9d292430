/*
 * Passes single bytes to and from the port; a write wraps modulo 256, so 300 goes out as 44.
 */
#include "link/PortBytes.h"

namespace devlink {

std::uint8_t ReadPortByte(platform::TSmallPort& smallPort, std::uint16_t port) {
    return smallPort.readByte(port);
}

void WritePortByte(platform::TSmallPort& smallPort, std::uint16_t port, int value) {
    smallPort.writeByte(port, static_cast<std::uint8_t>(value & 0xFF));
}

}  // namespace devlink
