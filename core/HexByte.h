#pragma once

#include <cstdint>
#include <string>

namespace core {

// A byte as the program shows it to people: "0x" and two upper-case hexadecimal digits.
std::string HexByte(std::uint8_t value);

}  // namespace core
