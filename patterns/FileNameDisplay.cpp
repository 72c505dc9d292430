/*
 * Cuts after the last separator; a path ending in one gives an empty name.
 */
#include "patterns/FileNameDisplay.h"

namespace patterns {

std::string DisplayedFileName(const std::string& path) {
    const auto separator = path.find_last_of("/\\:");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace patterns
