/*
 * Checks the bitmap file writer against a complete file spelled out byte by byte, then feeds
 * written files back to the reader. The round trip must return the same size, ratio and pixels,
 * including partly transparent ones. Last, a sound file is damaged in one place at a time, and the
 * reader must give no bitmap for any of them.
 */
#include "pictures/BitmapFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// The alpha repeats in threes: pixel 0 gets 0, pixel 1 gets 255, pixel 2 gets 2 * 37 = 74. A
// reader or writer that dropped or forced alpha would fail the comparison.
platform::TBitmap picture(int width, int height, double ratio) {
    platform::TBitmap bitmap{width, height, ratio, {}};
    for (int i = 0; i < width * height; ++i) {
        // Colours that differ from pixel to pixel; alpha 0, 255 and between.
        const std::uint32_t alpha = i % 3 == 0 ? 0x00 : i % 3 == 1 ? 0xFF : (i * 37) & 0xFF;
        bitmap.pixels.push_back(alpha << 24 |
                                ((static_cast<std::uint32_t>(i) * 0x9E3779u) & 0xFFFFFF));
    }
    return bitmap;
}

TEST(BitmapFile, WritesAV5HeaderWithAnAlphaMaskAndTheRowsBottomUp) {
    // Pixels are 0xAARRGGBB, top row first. Stored with the low byte first, 0x80112233 becomes 33
    // 22 11 80. The file is 14 + 124 + 16 = 154 bytes.
    const platform::TBitmap twoByTwo{2, 2, 2.0, {0x80112233, 0x00000000, 0xFF445566, 0x7F010203}};
    const std::
        vector<std::uint8_t>
            expected =
                {
                    'B',  'M',  0x9A, 0,    0,    0,    0,    0,    0,    0, 0x8A, 0,
                    0,    0,                                      // file: 154 bytes, pixels at 138
                    0x7C, 0,    0,    0,                          // BITMAPV5HEADER
                    2,    0,    0,    0,    2,    0,    0,    0,  // 2 x 2, bottom up
                    1,    0,    0x20, 0,                          // one plane, 32 bits
                    3,    0,    0,    0,                          // BI_BITFIELDS
                    0x10, 0,    0,    0,                          // 16 bytes of pixels
                    0x88, 0x1D, 0,    0,    0x88, 0x1D, 0,    0,  // 7560 per metre: 192 dpi
                    0,    0,    0,    0,    0,    0,    0,    0,  // no palette
                    0,    0,    0xFF, 0,    0,    0xFF, 0,    0,    0xFF, 0, 0,    0,
                    0,    0,    0,    0xFF,  // red, green, blue, alpha
                    'B',  'G',  'R',  's',   // LCS_sRGB
                    0,    0,    0,    0,    0,    0,    0,    0,    0,    0, 0,    0,
                    0,    0,    0,    0,    0,    0,  // end points
                    0,    0,    0,    0,    0,    0,    0,    0,    0,    0, 0,    0,
                    0,    0,    0,    0,    0,    0,    0,    0,    0,    0, 0,    0,
                    0,    0,    0,    0,    0,    0,  // gamma
                    4,    0,    0,    0,              // LCS_GM_IMAGES
                    0,    0,    0,    0,    0,    0,    0,    0,    0,    0, 0,    0,  // no profile
                    0x66, 0x55, 0x44, 0xFF, 0x03, 0x02, 0x01, 0x7F,  // the bottom row first, BGRA
                    0x33, 0x22, 0x11, 0x80, 0x00, 0x00, 0x00, 0x00,
                };
    EXPECT_EQ(pictures::BitmapFileBytes(twoByTwo), expected);
}

TEST(BitmapFile, ReadsBackEveryPixelAndTheRatio) {
    // Unequal sides reveal swapped dimensions, and the ratio 1.5 must survive its storage as whole
    // pixels per metre.
    for (const platform::TBitmap& original :
         {picture(1, 1, 1.0), picture(3, 2, 1.0), picture(5, 7, 2.0), picture(16, 16, 1.5)}) {
        const std::optional<platform::TBitmap> read =
            pictures::ReadBitmapFile(pictures::BitmapFileBytes(original));
        ASSERT_TRUE(read.has_value()) << original.width << "x" << original.height;
        EXPECT_EQ(*read, original) << original.width << "x" << original.height;
    }
}

TEST(BitmapFile, ReadsNothingFromAFileItDoesNotWrite) {
    struct Damage {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> apply;
    };
    // The offsets count from the start of the file: the info header begins at 14, the colour masks
    // at 54 and the alpha mask at 66. The 4 x 3 picture gives 138 + 48 = 186 bytes; setting byte
    // 11 to 0x10 moves the pixel start from 138 to 4234, far past that.
    const Damage damages[] = {
        {"not BM", [](auto& b) { b[1] = 'A'; }},
        {"header cut short", [](auto& b) { b.resize(100); }},
        {"last pixel cut short", [](auto& b) { b.pop_back(); }},
        {"pixels said to start past the end", [](auto& b) { b[11] = 0x10; }},
        {"BITMAPINFOHEADER", [](auto& b) { b[14] = 40; }},
        {"24 bits", [](auto& b) { b[28] = 24; }},
        {"BI_RGB", [](auto& b) { b[30] = 0; }},
        {"no alpha mask", [](auto& b) { b[69] = 0; }},
        {"red and blue swapped",
         [](auto& b) { std::swap_ranges(b.begin() + 54, b.begin() + 58, b.begin() + 62); }},
        {"no width", [](auto& b) { b[18] = 0; }},
    };
    const std::vector<std::uint8_t> sound = pictures::BitmapFileBytes(picture(4, 3, 1.0));
    // Without this check, a reader that refused everything would pass all the cases below.
    ASSERT_TRUE(pictures::ReadBitmapFile(sound).has_value());
    for (const Damage& damage : damages) {
        // Each case starts from a fresh copy, so damages do not add up.
        std::vector<std::uint8_t> bytes = sound;
        damage.apply(bytes);
        EXPECT_FALSE(pictures::ReadBitmapFile(bytes).has_value()) << damage.what;
    }
}

}  // namespace
