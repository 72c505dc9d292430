#include "platform/widgets/qt/QtStringGridPeer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>

#include "platform/widgets/qt/QtCanvas.h"
#include "platform/widgets/qt/QtKeys.h"

namespace platform::qt {

GridView::GridView(TStringGrid& grid, QWidget* parent) : QAbstractScrollArea(parent), grid_(grid) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(1);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int row) { grid_.UserScrollTo(row); });
}

void GridView::showRows() {
    QScrollBar* bar = verticalScrollBar();
    // Without the blocker, setRange() could report a scroll the user never made: a bar at 40 whose
    // range shrinks to 25 would send 25 to UserScrollTo() before the grid's own top row is read.
    const QSignalBlocker blocker(bar);
    bar->setRange(0, grid_.maxTopRow());
    // At least 1, so that paging still moves when no row fits the view.
    bar->setPageStep(std::max(1, grid_.visibleRows()));
    bar->setValue(grid_.topRow());
    viewport()->update();
}

TPoint GridView::cellAt(const QMouseEvent& event) const {
    // A scroll area gets its viewport's mouse events in viewport coordinates, the same ones the
    // cells are painted in.
    const QPoint at = event.position().toPoint();
    return grid_.cellAt({at.x(), at.y()});
}

void GridView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    QtCanvas canvas(painter, palette());
    grid_.paintCells(canvas, viewport()->width());
}

void GridView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    showRows();
}

// The cells show the focus, and Qt repaints only the scroll area's frame for it.
void GridView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void GridView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void GridView::keyPressEvent(QKeyEvent* event) {
    // The base class is not called, so its own arrow and page scrolling cannot move the bar behind
    // the grid's back. A key the grid refuses goes on to the parent.
    if (!grid_.UserKeyDown(fromQtKey(event->key()), fromQtModifiers(event->modifiers()))) {
        event->ignore();
    }
}

void GridView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    grid_.UserMouseDown(cellAt(*event), event->modifiers() & Qt::ShiftModifier);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        grid_.UserMouseDown(cellAt(*event), event->modifiers() & Qt::ShiftModifier, 2);
    }
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        // Qt keeps sending moves to the pressed widget when the pointer leaves it, so the point
        // may lie outside the viewport and even be negative.
        grid_.UserMouseMove(cellAt(*event));
    }
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        grid_.UserMouseUp();
    }
}

void GridView::wheelEvent(QWheelEvent* event) {
    // Accepted in either case, so the wheel does not also scroll a parent. The delta is passed on
    // raw, not counted in steps.
    event->accept();
    grid_.UserWheel(event->angleDelta().y());
}

QtStringGridPeer::QtStringGridPeer(TStringGrid& grid, QWidget* parent)
    : QtPeer(grid, new GridView(grid, parent)) {
    showAll();
}

void QtStringGridPeer::showContent() {
    static_cast<GridView*>(widget())->showRows();
}

}  // namespace platform::qt
