#pragma once

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <memory>
#include <optional>

#include "platform/widgets/TimerScheduler.h"

namespace platform {

// A track bar whose change() reports every scroll step the operator makes, with position()
// already moved:
// - a key press of an arrow, Page Up/Down, Home or End (each auto-repeat too), and its release;
// - a left press on the channel, which pages towards the press point, each repeat while it is
//   held (until the thumb reaches that point), and the release;
// - each thumb drag move that changes the position, and the release, even after no move;
// - each wheel step while it has the focus, which moves one line.
// singleStep() is the line (arrow keys, wheel), pageStep() the page (default 2). Up, Left and
// Page Up go towards the minimum, which is at the top of a vertical track bar.
//
// The window moves the thumb with setPosition(), never QSlider::setValue(): the handlers send
// each position the program sets, and setValue() does not tell them.
class TTrackBar : public QSlider {
    Q_OBJECT
public:
    static constexpr int repeatDelayMs = 500;
    static constexpr int repeatIntervalMs = 100;

    explicit TTrackBar(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);
    // Channel presses repeat on timers from repeatTimers.
    TTrackBar(Qt::Orientation orientation, TimerScheduler& repeatTimers, QWidget* parent = nullptr);
    ~TTrackBar() override;

    // Hides QSlider's, which would leave a vertical track bar's minimum at the bottom.
    void setOrientation(Qt::Orientation orientation);

    int position() const { return value(); }
    // Clamps into the range; reports through change() only when the position moves.
    void setPosition(int position);

    // Where the thumb is drawn, in widget coordinates.
    QRect thumbRect() const;

signals:
    void change();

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

    std::optional<int> keyTarget(int key) const;
    // -1 when at lies beyond the thumb towards the minimum, 1 towards the maximum, 0 on it.
    int sideOfThumb(QPoint at) const;
    int valueAtThumbStart(int pixel) const;
    QStyleOptionSlider styleOption() const;
    QRect subControlRect(QStyle::SubControl control) const;
    int along(QPoint at) const { return orientation() == Qt::Horizontal ? at.x() : at.y(); }
    void moveAndNotify(int target);
    void repeatPage();
    void stopTracking();

    std::unique_ptr<TimerScheduler> ownTimers_;
    TimerScheduler& repeatTimers_;
    Tracking tracking_ = Tracking::None;
    int grabOffset_ = 0;
    QPoint pagePoint_;
    int pageDirection_ = 0;
    int repeatId_ = 0;
    int wheelDelta_ = 0;
};

}  // namespace platform
