#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A picture in memory, whatever toolkit drew it or shows it: straight (not premultiplied)
// 0xAARRGGBB pixels, rows top to bottom. `ratio` is device pixels per window pixel, so that a 2x
// picture lays out at the size of its 1x twin.
struct TBitmap {
    int width = 0;
    int height = 0;
    double ratio = 1.0;
    std::vector<std::uint32_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    // Its size in window pixels.
    int logicalWidth() const { return static_cast<int>(width / ratio + 0.5); }
    int logicalHeight() const { return static_cast<int>(height / ratio + 0.5); }
    std::uint32_t pixel(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    bool operator==(const TBitmap&) const = default;
};

}  // namespace platform
