/*
 * Formats a byte with snprintf, zero-padded: 10 gives "0x0A".
 */
#include "core/HexByte.h"

#include <cstdio>

namespace core {

std::string HexByte(std::uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", unsigned{value});
    return text;
}

}  // namespace core
