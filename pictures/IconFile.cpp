/*
 * Builds an .ico file in memory from a list of pictures. Every size is checked before any output,
 * then come the directory entries and after them the images in the same order. Entries state
 * offsets before the images exist, so putImage must append exactly the 40 header bytes plus
 * imageSize that the directory counted.
 */
#include "pictures/IconFile.h"

#include <stdexcept>

#include "pictures/LittleEndian.h"

namespace pictures {

namespace {

constexpr std::uint16_t kIconType = 1;
constexpr std::uint32_t kDirectorySize = 6;
constexpr std::uint32_t kEntrySize = 16;
constexpr std::uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr int kLargest = 256;

// AND mask rows are padded to whole 32-bit words.
std::size_t maskStride(int width) {
    // Widths 1 to 32 take 4 bytes a row, 33 to 64 take 8.
    return static_cast<std::size_t>((width + 31) / 32) * 4;
}

// Pixels plus mask: a 32 by 32 picture has 4096 + 128 = 4224 bytes.
std::uint32_t imageSize(const platform::TBitmap& picture) {
    const auto height = static_cast<std::size_t>(picture.height);
    return static_cast<std::uint32_t>(static_cast<std::size_t>(picture.width) * height * 4 +
                                      maskStride(picture.width) * height);
}

void putImage(std::vector<std::uint8_t>& out, const platform::TBitmap& picture) {
    PutU32(out, kInfoHeaderSize);
    PutI32(out, picture.width);
    // The pixels and the mask stacked: twice the picture's height.
    PutI32(out, 2 * picture.height);
    PutU16(out, 1);
    PutU16(out, 32);
    PutU32(out, 0);  // BI_RGB
    PutU32(out, imageSize(picture));
    // Four zero fields complete the 40-byte header.
    for (int unused = 0; unused < 4; ++unused) {
        PutU32(out, 0);
    }

    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            PutU32(out, picture.pixel(x, y));
        }
    }
    for (int y = picture.height - 1; y >= 0; --y) {
        // Starts zeroed, so the padding bits past the width stay clear.
        std::vector<std::uint8_t> row(maskStride(picture.width), 0);
        for (int x = 0; x < picture.width; ++x) {
            if ((picture.pixel(x, y) >> 24) == 0) {
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

}  // namespace

std::vector<std::uint8_t> IconFileBytes(const std::vector<platform::TBitmap>& pictures) {
    for (const platform::TBitmap& picture : pictures) {
        if (picture.width < 1 || picture.width > kLargest || picture.height < 1 ||
            picture.height > kLargest) {
            throw std::invalid_argument("an icon's pictures are 1 to 256 pixels on a side");
        }
    }
    std::vector<std::uint8_t> out;
    PutU16(out, 0);
    PutU16(out, kIconType);
    PutU16(out, static_cast<std::uint16_t>(pictures.size()));

    // The first image follows the whole directory. With two pictures that is 6 + 32 = 38; if the
    // first is 32 by 32 it takes 4264 bytes, and the second starts at 4302.
    auto offset = static_cast<std::uint32_t>(kDirectorySize + kEntrySize * pictures.size());
    for (const platform::TBitmap& picture : pictures) {
        const std::uint32_t size = kInfoHeaderSize + imageSize(picture);
        // A side of 256 is written as 0.
        PutU8(out, static_cast<unsigned>(picture.width % kLargest));
        PutU8(out, static_cast<unsigned>(picture.height % kLargest));
        PutU8(out, 0);  // no palette
        PutU8(out, 0);
        PutU16(out, 1);
        PutU16(out, 32);
        PutU32(out, size);
        PutU32(out, offset);
        offset += size;
    }
    for (const platform::TBitmap& picture : pictures) {
        putImage(out, picture);
    }
    return out;
}

}  // namespace pictures
