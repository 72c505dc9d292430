#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "device/UnitProtocol.h"

namespace patterns {

inline constexpr std::size_t PatternCount = device::PatternCount;
inline constexpr std::size_t ImageSize = device::EepromSize;

// Byte r is the M1 speed of pattern r, byte 64 + r its M2 speed; the unit's EEPROM and the
// pattern files use the same layout.
using PatternImage = std::array<std::uint8_t, ImageSize>;

inline constexpr std::size_t m1Index(std::size_t row) {
    return row;
}
inline constexpr std::size_t m2Index(std::size_t row) {
    return PatternCount + row;
}

}  // namespace patterns
