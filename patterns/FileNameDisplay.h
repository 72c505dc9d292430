#pragma once

#include <string>

namespace patterns {

// The file name without its folder: what follows the last "/", "\" or ":".
std::string DisplayedFileName(const std::string& path);

}  // namespace patterns
