#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "patterns/EepromTransfer.h"

namespace patterns {

// The error for an EEPROM read in which some address gave no clean reply: how many of the 128
// addresses, the first of them, and that the table was kept. A unit that merely stayed silent
// is told apart from a line that carried more than its replies.
std::string FailedReadText(const ReadResult& result);

// "2 addresses answered only when asked again: 24, 77"; empty when none needed it.
std::string AskedAgainText(const std::vector<std::size_t>& addresses);

}  // namespace patterns
