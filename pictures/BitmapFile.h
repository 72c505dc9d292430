#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/widgets/TBitmap.h"

namespace pictures {

// A .bmp file of the picture as Windows' resource compilers and LoadImage take a 32-bit bitmap
// with alpha: a BITMAPV5HEADER with bit fields for red, green, blue and alpha, straight alpha,
// rows bottom up. The resolution fields carry the ratio (96 dpi at 1).
std::vector<std::uint8_t> BitmapFileBytes(const platform::TBitmap& picture);

// The picture of a file as BitmapFileBytes writes it; nothing for any other kind of .bmp or for
// a file cut short.
std::optional<platform::TBitmap> ReadBitmapFile(std::span<const std::uint8_t> bytes);

}  // namespace pictures
