/*
 * Copies pictures between Qt and the row-by-row pixel vector of TBitmap, both as 32-bit ARGB with
 * straight alpha; toQPixmap goes through toQImage and on to premultiplied alpha for painting.
 */
#include "platform/widgets/qt/QtBitmap.h"

namespace platform::qt {

TBitmap toBitmap(const QImage& image, double ratio) {
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    TBitmap bitmap{straight.width(), straight.height(), ratio, {}};
    bitmap.pixels.reserve(std::size_t(bitmap.width) * std::size_t(bitmap.height));
    // Goes line by line, as constScanLine finds the start of each. Pixel x of line y lands at
    // index y * width + x.
    for (int y = 0; y < straight.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        bitmap.pixels.insert(bitmap.pixels.end(), row, row + straight.width());
    }
    return bitmap;
}

QImage toQImage(const TBitmap& bitmap) {
    QImage image(bitmap.width, bitmap.height, QImage::Format_ARGB32);
    for (int y = 0; y < bitmap.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap.width; ++x) {
            row[x] = bitmap.pixel(x, y);
        }
    }
    // At ratio 2 an image of 200 by 100 pixels is laid out as 100 by 50.
    image.setDevicePixelRatio(bitmap.ratio);
    return image;
}

QPixmap toQPixmap(const TBitmap& bitmap) {
    if (bitmap.empty()) {
        return QPixmap();
    }
    QPixmap pixmap =
        QPixmap::fromImage(toQImage(bitmap).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    pixmap.setDevicePixelRatio(bitmap.ratio);
    return pixmap;
}

}  // namespace platform::qt
