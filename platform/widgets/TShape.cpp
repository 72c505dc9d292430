#include "platform/widgets/TShape.h"

#include <QPainter>

namespace platform {

TShape::TShape(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {}

void TShape::setBrushColor(TColor color) {
    brush_ = color;
    update();
}

void TShape::setPenColor(TColor color) {
    pen_ = color;
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(toQColor(pen_), 1));
    painter.setBrush(toQColor(brush_));
    if (kind_ == Kind::Circle) {
        // A small circle needs smoothing to read as round; the half-pixel inset keeps the
        // outline inside the widget.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    } else {
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

}  // namespace platform
