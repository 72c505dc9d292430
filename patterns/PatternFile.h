#pragma once

#include <cstddef>
#include <string>

#include "patterns/PatternImage.h"

namespace patterns {

// A pattern file is the 128 bytes of the image, byte 0 first, nothing else. Both throw
// core::EInOutError.

// Replaces the file with the image; after an error the old file is as it was.
void SavePatternFile(const std::string& path, const PatternImage& image);
// How much of a pattern file went into the image.
struct LoadedLength {
    std::size_t loaded = 0;  // bytes from byte 0 on, at most 128
    bool longer = false;     // the file held more than 128
    bool operator==(const LoadedLength&) const = default;
};

// Reads up to 128 bytes into the image from byte 0 on: a shorter file replaces only what it
// holds, a longer one gives its first 128 bytes. The file is only read: a write-protected backup
// loads. After an error the image is as it was.
LoadedLength LoadPatternFile(const std::string& path, PatternImage& image);

// What the operator should know of a file that was not exactly 128 bytes ("loaded 100 of 128
// bytes; 100-127 kept"); empty for one that was.
std::string LoadedLengthText(const LoadedLength& length);

}  // namespace patterns
