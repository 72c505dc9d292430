#pragma once

#include <QColor>
#include <QPalette>

#include "platform/widgets/Colors.h"

namespace platform::qt {

// A colour of the system's scheme from the palette, any other as it is.
QColor toQColor(TColor color, const QPalette& palette);

}  // namespace platform::qt
