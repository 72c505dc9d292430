#pragma once

#include <string>

#include "patterns/PatternImage.h"

namespace cli {

// The FILE that stands for standard input (write, verify) or standard output (read).
inline constexpr const char* StandardStream = "-";

// A pattern file to be written or compared: exactly 128 bytes, or it fails with ExitFile. A
// shorter file would otherwise send zeros for what it lacks.
patterns::PatternImage LoadWholePatternFile(const std::string& path);

// Saves the image as the window's save does, or writes it to standard output; fails with
// ExitFile.
void SaveWholePatternFile(const std::string& path, const patterns::PatternImage& image);

}  // namespace cli
