#pragma once

#include <QWidget>

#include "platform/widgets/qt/QtPeer.h"

namespace platform::qt {

// Hosts a control that paints itself: the widget paints it through a canvas and hands a painted
// control the mouse over it, so that Qt's clicks, hover, tooltips and cursor reach it.
class PaintedHost final : public QWidget {
    Q_OBJECT
public:
    PaintedHost(TControl& control, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TGraphicControl* painted() const;
    TControl& control_;
};

class QtPaintedPeer final : public QtPeer {
public:
    QtPaintedPeer(TControl& control, QWidget* parent);

protected:
    void showContent() override { widget()->update(); }
};

}  // namespace platform::qt
