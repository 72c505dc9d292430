/*
 * Copies a Qt picture into a platform bitmap as rows of 32-bit pixels, top to bottom, without
 * padding between rows.
 */
#include "tools/QtBitmap.h"

#include <QImage>

namespace tools {

platform::TBitmap BitmapOf(const QPixmap& picture) {
    // Format_ARGB32 is not premultiplied and stores each pixel as one QRgb, which the row cast
    // below relies on.
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    platform::TBitmap bitmap;
    bitmap.width = image.width();
    bitmap.height = image.height();
    bitmap.ratio = image.devicePixelRatio();
    bitmap.pixels.reserve(static_cast<std::size_t>(bitmap.width) *
                          static_cast<std::size_t>(bitmap.height));
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        bitmap.pixels.insert(bitmap.pixels.end(), row, row + image.width());
    }
    return bitmap;
}

}  // namespace tools
