/*
 * Draws a border along the box's outermost pixels in two passes, leaving the painter's pen set to
 * the second colour.
 */
#include "platform/widgets/Frame.h"

namespace platform {

void drawFrame(QPainter& painter, const QRect& box, const QColor& topLeft,
               const QColor& bottomRight) {
    painter.setPen(topLeft);
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(box.topLeft(), box.bottomLeft());
    // Drawn second, so the bottom-left and top-right corners take this colour.
    painter.setPen(bottomRight);
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomRight());
}

}  // namespace platform
