#pragma once

#include <string>

#include "patterns/PatternImage.h"

namespace patterns {

// A pattern file is the 128 bytes of the image, byte 0 first, nothing else. Both throw
// core::EInOutError.

// Replaces the file with the image; after an error the old file is as it was.
void SavePatternFile(const std::string& path, const PatternImage& image);
// Reads up to 128 bytes into the image from byte 0 on: a shorter file replaces only what it
// holds, a longer one gives its first 128 bytes. After an error the image is as it was.
void LoadPatternFile(const std::string& path, PatternImage& image);

}  // namespace patterns
