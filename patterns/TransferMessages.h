#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace patterns {

// The error for an EEPROM read in which `unanswered` (not empty) got no reply: how many of the
// 128 addresses, the first of them, and that the table was kept.
std::string UnansweredReadText(const std::vector<std::size_t>& unanswered);

}  // namespace patterns
