#include "platform/portio/DirectPortBackend.h"

namespace platform {

// This processor has no I/O port instructions: direct access never opens.
bool DirectPortBackend::open() {
    return false;
}

void DirectPortBackend::close() {}

std::uint8_t DirectPortBackend::readByte(std::uint16_t) {
    return 0;
}

void DirectPortBackend::writeByte(std::uint16_t, std::uint8_t) {}

}  // namespace platform
