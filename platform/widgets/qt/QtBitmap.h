#pragma once

#include <QImage>
#include <QPixmap>

#include "platform/widgets/TBitmap.h"

namespace platform::qt {

// A picture drawn by Qt, at `ratio` device pixels per window pixel.
TBitmap toBitmap(const QImage& image, double ratio);
QImage toQImage(const TBitmap& bitmap);
// Laid out at the bitmap's size in window pixels.
QPixmap toQPixmap(const TBitmap& bitmap);

}  // namespace platform::qt
