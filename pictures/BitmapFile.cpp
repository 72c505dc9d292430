/*
 * Converts a picture to the bytes of a 32-bit .bmp and back, entirely in memory. The writer
 * appends each header field in file order, so the sequence of Put calls is the layout itself and
 * none may be moved or dropped. The reader fetches fields by fixed offset and accepts only the
 * channel masks the writer uses. Both walk the rows from last to first, which keeps a picture
 * upright on the way through.
 */
#include "pictures/BitmapFile.h"

#include <cmath>

#include "pictures/LittleEndian.h"

namespace pictures {

namespace {

constexpr std::uint16_t kSignature = 0x4D42;  // "BM"
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kV5HeaderSize = 124;
// BITMAPV4HEADER: the first header with an alpha mask; V5 only adds the colour profile.
constexpr std::uint32_t kV4HeaderSize = 108;
// 14 + 124 = 138, where the writer's pixels start.
constexpr std::uint32_t kPixelsOffset = kFileHeaderSize + kV5HeaderSize;
constexpr std::uint32_t kBitFields = 3;  // BI_BITFIELDS
constexpr std::uint32_t kRedMask = 0x00FF0000;
constexpr std::uint32_t kGreenMask = 0x0000FF00;
constexpr std::uint32_t kBlueMask = 0x000000FF;
constexpr std::uint32_t kAlphaMask = 0xFF000000;
constexpr std::uint32_t kSRgb = 0x73524742;  // LCS_sRGB, "sRGB"
constexpr std::uint32_t kGmImages = 4;       // LCS_GM_IMAGES
constexpr double kPixelsPerMetreAt96Dpi = 3780;
constexpr std::size_t kEndpointsSize = 36;  // CIEXYZTRIPLE, unused with sRGB

// Offsets from the start of the file.
constexpr std::size_t kAtPixelsOffset = 10;
constexpr std::size_t kAtHeaderSize = 14;
constexpr std::size_t kAtWidth = 18;
constexpr std::size_t kAtHeight = 22;
constexpr std::size_t kAtPlanes = 26;
constexpr std::size_t kAtBitCount = 28;
constexpr std::size_t kAtCompression = 30;
constexpr std::size_t kAtXPelsPerMetre = 38;
constexpr std::size_t kAtRedMask = 54;

// Widened before multiplying, so the product is not formed in int. Rows of 4-byte pixels are
// already whole 32-bit words and need no padding.
std::size_t pixelBytes(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

std::vector<std::uint8_t> BitmapFileBytes(const platform::TBitmap& picture) {
    const auto imageSize = static_cast<std::uint32_t>(pixelBytes(picture.width, picture.height));
    // A ratio of 1.5 gives 5670 pixels per metre; ReadBitmapFile divides by the same constant to
    // get 1.5 back.
    const auto pixelsPerMetre =
        static_cast<std::int32_t>(std::lround(kPixelsPerMetreAt96Dpi * picture.ratio));
    std::vector<std::uint8_t> out;
    out.reserve(kPixelsOffset + imageSize);

    PutU16(out, kSignature);
    PutU32(out, kPixelsOffset + imageSize);
    PutU32(out, 0);
    PutU32(out, kPixelsOffset);

    PutU32(out, kV5HeaderSize);
    PutI32(out, picture.width);
    // Positive: bottom up, the order every reader of resources takes.
    PutI32(out, picture.height);
    PutU16(out, 1);
    PutU16(out, 32);
    PutU32(out, kBitFields);
    PutU32(out, imageSize);
    PutI32(out, pixelsPerMetre);
    PutI32(out, pixelsPerMetre);
    PutU32(out, 0);
    PutU32(out, 0);
    for (std::uint32_t mask : {kRedMask, kGreenMask, kBlueMask, kAlphaMask}) {
        PutU32(out, mask);
    }
    PutU32(out, kSRgb);
    out.insert(out.end(), kEndpointsSize, 0);
    for (int gamma = 0; gamma < 3; ++gamma) {
        PutU32(out, 0);
    }
    // The fields so far fill 108 bytes, the length of a V4 header; these last four bring it to the
    // declared 124.
    PutU32(out, kGmImages);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);

    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            // Low byte first, so the file holds blue, green, red, alpha, as the masks say.
            PutU32(out, picture.pixel(x, y));
        }
    }
    return out;
}

std::optional<platform::TBitmap> ReadBitmapFile(std::span<const std::uint8_t> bytes) {
    // The length test comes first because the Get functions don't check bounds; the last field
    // read below ends at byte 70.
    if (bytes.size() < kPixelsOffset || GetU16(bytes, 0) != kSignature) {
        return std::nullopt;
    }
    const std::uint32_t headerSize = GetU32(bytes, kAtHeaderSize);
    const std::uint32_t offset = GetU32(bytes, kAtPixelsOffset);
    const std::int32_t width = GetI32(bytes, kAtWidth);
    const std::int32_t height = GetI32(bytes, kAtHeight);
    const bool ours =
        (headerSize == kV4HeaderSize || headerSize == kV5HeaderSize) &&
        GetU16(bytes, kAtPlanes) == 1 && GetU16(bytes, kAtBitCount) == 32 &&
        GetU32(bytes, kAtCompression) == kBitFields && GetU32(bytes, kAtRedMask) == kRedMask &&
        GetU32(bytes, kAtRedMask + 4) == kGreenMask && GetU32(bytes, kAtRedMask + 8) == kBlueMask &&
        GetU32(bytes, kAtRedMask + 12) == kAlphaMask;
    // The order matters: a negative side would turn into a huge size in pixelBytes, and the
    // subtraction would wrap if offset were past the end. Top-down files, with a negative height,
    // are refused here. Pixels may start later than the header's end, since offset is what the
    // reading loop follows.
    if (!ours || width <= 0 || height <= 0 || offset < kFileHeaderSize + headerSize ||
        offset > bytes.size() || bytes.size() - offset < pixelBytes(width, height)) {
        return std::nullopt;
    }

    platform::TBitmap picture;
    picture.width = width;
    picture.height = height;
    picture.ratio = GetI32(bytes, kAtXPelsPerMetre) / kPixelsPerMetreAt96Dpi;
    picture.pixels.resize(pixelBytes(width, height) / 4);
    // Runs forward through the file while y runs backward: at height 3 the first row in the file
    // becomes row 2 of the picture.
    std::size_t at = offset;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x, at += 4) {
            picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)] = GetU32(bytes, at);
        }
    }
    return picture;
}

}  // namespace pictures
