#pragma once

#include <string>

namespace patterns {

// A grid cell shows a value as one space and its decimal digits: " 7", " 50", " 255".
std::string CellText(int value);

}  // namespace patterns
