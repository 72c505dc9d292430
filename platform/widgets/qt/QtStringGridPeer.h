#pragma once

#include <QAbstractScrollArea>

#include "platform/widgets/TStringGrid.h"
#include "platform/widgets/qt/QtPeer.h"

namespace platform::qt {

// Paints a grid's cells beside a scroll bar for its rows and reports the mouse, keys and wheel
// to it by cell.
class GridView final : public QAbstractScrollArea {
    Q_OBJECT
public:
    GridView(TStringGrid& grid, QWidget* parent);
    // The scroll bar follows the grid's top row and range.
    void showRows();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    TPoint cellAt(const QMouseEvent& event) const;
    TStringGrid& grid_;
};

class QtStringGridPeer final : public QtPeer {
public:
    QtStringGridPeer(TStringGrid& grid, QWidget* parent);
    void repaintNow() override { widget()->repaint(); }

protected:
    void showContent() override;
};

}  // namespace platform::qt
