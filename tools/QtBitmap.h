#pragma once

#include <QPixmap>

#include "platform/widgets/TBitmap.h"

namespace tools {

// A Qt picture's pixels, straight alpha, at its ratio.
platform::TBitmap BitmapOf(const QPixmap& picture);

}  // namespace tools
