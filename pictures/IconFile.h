#pragma once

#include <cstdint>
#include <vector>

#include "platform/widgets/TBitmap.h"

namespace pictures {

// A .ico file with one 32-bit entry per picture, in the given order: each a BITMAPINFOHEADER of
// twice the height, the pixels with straight alpha and the AND mask (set where fully
// transparent), rows bottom up. Windows since Vista takes such an entry at 256 as well.
// Each picture is 1 to 256 pixels on a side; other sizes throw std::invalid_argument.
std::vector<std::uint8_t> IconFileBytes(const std::vector<platform::TBitmap>& pictures);

}  // namespace pictures
