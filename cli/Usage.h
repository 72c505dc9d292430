#pragma once

#include <string>

namespace cli {

// What --help prints: the line, the commands and the exit codes.
std::string HelpText();

}  // namespace cli
