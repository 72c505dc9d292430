#pragma once

#include <cstdint>

#include "platform/portio/TSmallPort.h"

namespace devlink {

std::uint8_t ReadPortByte(platform::TSmallPort& smallPort, std::uint16_t port);
// Callers pass numbers the operator typed; only the low 8 bits reach the port.
void WritePortByte(platform::TSmallPort& smallPort, std::uint16_t port, int value);

}  // namespace devlink
