#pragma once

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TimerScheduler.h"
#include "platform/widgets/qt/QtPeer.h"

namespace platform::qt {

// A slider that hands its keys, left button and wheel to its track bar, with where on the
// slider's own drawing the press lies and which position a drag points at.
class Slider final : public QSlider {
    Q_OBJECT
public:
    Slider(TTrackBar& trackBar, TimerScheduler& repeatTimers, QWidget* parent);

    // Where the thumb is drawn, in widget coordinates.
    QRect thumbRect() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    TThumbSide sideOfThumb(QPoint at) const;
    int valueAtThumbStart(int pixel) const;
    QStyleOptionSlider styleOption() const;
    QRect subControlRect(QStyle::SubControl control) const;
    int along(QPoint at) const { return orientation() == Qt::Horizontal ? at.x() : at.y(); }

    TTrackBar& trackBar_;
    TimerScheduler& repeatTimers_;
    int grabOffset_ = 0;
};

class QtTrackBarPeer final : public QtPeer {
public:
    QtTrackBarPeer(TTrackBar& trackBar, QWidget* parent, TimerScheduler& repeatTimers);

protected:
    void showContent() override;

private:
    TTrackBar& trackBar_;
};

}  // namespace platform::qt
