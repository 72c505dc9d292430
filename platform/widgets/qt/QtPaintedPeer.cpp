/*
 * Gives a control that draws itself a bare widget to draw on. Paint events run the control's
 * paint() through a QtCanvas, and mouse events go to the control when it is of the painted kind. A
 * content change only queues a repaint, so drawing happens in paintEvent().
 */
#include "platform/widgets/qt/QtPaintedPeer.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/widgets/qt/QtCanvas.h"

namespace platform::qt {

namespace {

TPoint pointOf(const QMouseEvent& event) {
    const QPoint at = event.position().toPoint();
    return {at.x(), at.y()};
}

}  // namespace

PaintedHost::PaintedHost(TControl& control, QWidget* parent) : QWidget(parent), control_(control) {
    // Read once, at construction. With the attribute set, Qt sends the mouse to whatever lies
    // beneath this widget.
    if (const TGraphicControl* graphic = painted(); graphic && graphic->transparentForMouse()) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

// Null for a control of another kind, such as a status bar, which is painted here but gets no
// mouse calls. The kind check is what makes the cast valid.
TGraphicControl* PaintedHost::painted() const {
    return control_.kind() == ControlKind::Painted ? static_cast<TGraphicControl*>(&control_)
                                                   : nullptr;
}

void PaintedHost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    QtCanvas canvas(painter, pal);
    control_.paint(canvas);
}

void PaintedHost::mousePressEvent(QMouseEvent* event) {
    TGraphicControl* graphic = painted();
    // Qt delivers the event already accepted, so a handled press needs no call and keeps the
    // following moves and release coming here. An ignored one goes on to the parent widget.
    if (!graphic || event->button() != Qt::LeftButton || !graphic->UserMouseDown(pointOf(*event))) {
        event->ignore();
    }
}

void PaintedHost::mouseMoveEvent(QMouseEvent* event) {
    TGraphicControl* graphic = painted();
    if (!graphic || !graphic->UserMouseMove(pointOf(*event))) {
        event->ignore();
    }
}

void PaintedHost::mouseReleaseEvent(QMouseEvent* event) {
    TGraphicControl* graphic = painted();
    if (!graphic || event->button() != Qt::LeftButton || !graphic->UserMouseUp(pointOf(*event))) {
        event->ignore();
    }
}

void PaintedHost::enterEvent(QEnterEvent* event) {
    if (TGraphicControl* graphic = painted()) {
        graphic->UserMouseEnter();
    }
    QWidget::enterEvent(event);
}

void PaintedHost::leaveEvent(QEvent* event) {
    if (TGraphicControl* graphic = painted()) {
        graphic->UserMouseLeave();
    }
    QWidget::leaveEvent(event);
}

QtPaintedPeer::QtPaintedPeer(TControl& control, QWidget* parent)
    : QtPeer(control, new PaintedHost(control, parent)) {
    showAll();
}

}  // namespace platform::qt
