#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

namespace platform {

// The classic 1 px frame: raised when the top-left line is the light one, sunken otherwise.
void drawFrame(QPainter& painter, const QRect& box, const QColor& topLeft,
               const QColor& bottomRight);

}  // namespace platform
