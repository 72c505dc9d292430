#pragma once

#include <cstddef>
#include <string>

namespace cli {

// An EEPROM address as the window's grid names it: "pattern 36 M2" for address 100.
std::string PatternOf(std::size_t address);

}  // namespace cli
