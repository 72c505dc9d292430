#pragma once

#include <string>

#include "patterns/EepromTransfer.h"

namespace cli {

// "verification failed at 2 of 128 addresses" and a line for each: "address 77 (pattern 13
// M2): read 32, expected 77", or "no reply" where nothing came back.
std::string MismatchReport(const patterns::WriteResult& result,
                           const patterns::PatternImage& expected);

}  // namespace cli
