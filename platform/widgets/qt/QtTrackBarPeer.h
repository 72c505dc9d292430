#pragma once

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TimerScheduler.h"
#include "platform/widgets/qt/QtPeer.h"

namespace platform::qt {

// A slider that reports the operator's input to its track bar as a Win32 track bar's
// notifications:
// - a key press of an arrow, Page Up/Down, Home or End (each auto-repeat too), and its release;
// - a left press on the channel, which pages towards the press point, each repeat while it is
//   held (until the thumb reaches that point), and the release;
// - each thumb drag move that changes the position, and the release, even after no move;
// - each wheel step while it has the focus, which moves one line.
class Slider final : public QSlider {
    Q_OBJECT
public:
    Slider(TTrackBar& trackBar, TimerScheduler& repeatTimers, QWidget* parent);
    ~Slider() override;

    // Where the thumb is drawn, in widget coordinates.
    QRect thumbRect() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Tracking { None, Thumb, Channel };

    static std::optional<TScrollCode> keyCode(int key);
    // -1 when at lies beyond the thumb towards the minimum, 1 towards the maximum, 0 on it.
    int sideOfThumb(QPoint at) const;
    int valueAtThumbStart(int pixel) const;
    QStyleOptionSlider styleOption() const;
    QRect subControlRect(QStyle::SubControl control) const;
    int along(QPoint at) const { return orientation() == Qt::Horizontal ? at.x() : at.y(); }
    void page(int direction);
    void repeatPage();
    void stopTracking();

    TTrackBar& trackBar_;
    TimerScheduler& repeatTimers_;
    Tracking tracking_ = Tracking::None;
    int grabOffset_ = 0;
    QPoint pagePoint_;
    int pageDirection_ = 0;
    int repeatId_ = 0;
    int wheelDelta_ = 0;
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
