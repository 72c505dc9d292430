/*
 * Checks the bytes of icon files built from square pictures. The first test walks the directory
 * and adds up entry sizes to predict where each entry lies; the second follows an entry's offset
 * to its header, pixels and transparency mask. The last checks that unusable pictures raise an
 * exception.
 */
#include "pictures/IconFile.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "pictures/LittleEndian.h"

namespace {

using pictures::GetI32;
using pictures::GetU16;
using pictures::GetU32;

// Opaque but for a transparent first column and a half-transparent last row.
platform::TBitmap square(int side) {
    // Red holds x, green y and blue the low byte of the side, so each pixel's place can be told
    // from its colour. The column test comes first, which makes the bottom left corner fully
    // transparent.
    platform::TBitmap bitmap{side, side, 1.0, {}};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const std::uint32_t alpha = x == 0 ? 0x00 : y == side - 1 ? 0x80 : 0xFF;
            bitmap.pixels.push_back(alpha << 24 |
                                    static_cast<std::uint32_t>(x << 16 | y << 8 | (side & 0xFF)));
        }
    }
    return bitmap;
}

TEST(IconFile, TheDirectoryNamesEachEntrysSizeAndWhereItLies) {
    const std::vector<std::uint8_t> file =
        pictures::IconFileBytes({square(16), square(24), square(256)});
    ASSERT_GE(file.size(), 6u + 3 * 16);
    EXPECT_EQ(GetU16(file, 0), 0);
    EXPECT_EQ(GetU16(file, 2), 1);  // an icon, not a cursor
    EXPECT_EQ(GetU16(file, 4), 3);

    struct Entry {
        int side;
        std::uint8_t sideByte;
        std::uint32_t size;  // header, pixels, and the mask's rows padded to 32 bits
    };
    // A side of 256 does not fit a byte and is stored as 0. For 24 pixels a mask row needs 3 bytes
    // and is padded to 4, so the entry takes 40 + 2304 + 96 = 2440 bytes.
    const Entry entries[] = {
        {16, 16, 40 + 16 * 16 * 4 + 16 * 4},
        {24, 24, 40 + 24 * 24 * 4 + 24 * 4},
        {256, 0, 40 + 256 * 256 * 4 + 256 * 32},
    };
    // The entries follow the directory without gaps, at 54, 1182 and 3622.
    std::uint32_t offset = 6 + 3 * 16;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t at = 6 + 16 * i;
        const Entry& e = entries[i];
        EXPECT_EQ(file[at], e.sideByte) << e.side;
        EXPECT_EQ(file[at + 1], e.sideByte) << e.side;
        EXPECT_EQ(file[at + 2], 0) << e.side;
        EXPECT_EQ(file[at + 3], 0) << e.side;
        EXPECT_EQ(GetU16(file, at + 4), 1) << e.side;
        EXPECT_EQ(GetU16(file, at + 6), 32) << e.side;
        EXPECT_EQ(GetU32(file, at + 8), e.size) << e.side;
        EXPECT_EQ(GetU32(file, at + 12), offset) << e.side;
        offset += e.size;
    }
    EXPECT_EQ(file.size(), offset);
}

TEST(IconFile, EachEntryStacksThePixelsBottomUpOverTheirAndMask) {
    // 33 is just past a 32-bit boundary: its mask rows take 8 bytes, those of 16 and 24 take 4.
    for (int side : {16, 24, 33}) {
        const platform::TBitmap picture = square(side);
        const std::vector<std::uint8_t> file = pictures::IconFileBytes({picture});
        const std::size_t at = GetU32(file, 6 + 12);
        ASSERT_EQ(file.size(), at + GetU32(file, 6 + 8)) << side;
        EXPECT_EQ(GetU32(file, at), 40u) << side;
        EXPECT_EQ(GetI32(file, at + 4), side) << side;
        // The height in the header counts the mask as well as the pixels, hence the double.
        EXPECT_EQ(GetI32(file, at + 8), 2 * side) << side;
        EXPECT_EQ(GetU16(file, at + 12), 1) << side;
        EXPECT_EQ(GetU16(file, at + 14), 32) << side;
        EXPECT_EQ(GetU32(file, at + 16), 0u) << side;  // BI_RGB
        EXPECT_EQ(GetU32(file, at + 20), file.size() - at - 40) << side;

        const std::size_t pixels = at + 40;
        const std::size_t mask = pixels + static_cast<std::size_t>(side * side * 4);
        const std::size_t stride = static_cast<std::size_t>((side + 31) / 32 * 4);
        for (int y = 0; y < side; ++y) {
            // Both parts are stored bottom up, so the top line y = 0 lies in the last row.
            const auto row = static_cast<std::size_t>(side - 1 - y);
            for (int x = 0; x < side; ++x) {
                ASSERT_EQ(GetU32(file, pixels + (row * side + x) * 4), picture.pixel(x, y))
                    << side << " at " << x << "," << y;
            }
            for (std::size_t byte = 0; byte < stride; ++byte) {
                // Only the first column is fully transparent; the padding stays clear.
                EXPECT_EQ(file[mask + row * stride + byte], byte == 0 ? 0x80 : 0x00)
                    << side << " row " << y << " byte " << byte;
            }
        }
    }
}

TEST(IconFile, RefusesPicturesThatNoEntryCanHold) {
    // One picture that is too large is enough to refuse the whole file, even beside a valid one.
    EXPECT_THROW(pictures::IconFileBytes({square(16), square(257)}), std::invalid_argument);
    EXPECT_THROW(pictures::IconFileBytes({platform::TBitmap{}}), std::invalid_argument);
}

}  // namespace
