#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/QtTimerScheduler.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

namespace platform {

namespace {

constexpr int wheelStep = 120;

}  // namespace

TTrackBar::TTrackBar(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent),
      ownTimers_(std::make_unique<QtTimerScheduler>()),
      repeatTimers_(*ownTimers_) {
    setOrientation(orientation);
    setPageStep(2);
}

TTrackBar::TTrackBar(Qt::Orientation orientation, TimerScheduler& repeatTimers, QWidget* parent)
    : QSlider(orientation, parent), repeatTimers_(repeatTimers) {
    setOrientation(orientation);
    setPageStep(2);
}

TTrackBar::~TTrackBar() {
    stopTracking();
}

void TTrackBar::setOrientation(Qt::Orientation orientation) {
    QSlider::setOrientation(orientation);
    setInvertedAppearance(orientation == Qt::Vertical);
}

void TTrackBar::setPosition(int position) {
    const int clamped = std::clamp(position, minimum(), maximum());
    if (clamped != value()) {
        moveAndNotify(clamped);
    }
}

QRect TTrackBar::thumbRect() const {
    return subControlRect(QStyle::SC_SliderHandle);
}

void TTrackBar::keyPressEvent(QKeyEvent* event) {
    const std::optional<int> target = keyTarget(event->key());
    if (!target) {
        event->ignore();
        return;
    }
    moveAndNotify(*target);
}

void TTrackBar::keyReleaseEvent(QKeyEvent* event) {
    // Held keys repeat presses only; the track ends when the key really comes up.
    if (!keyTarget(event->key())) {
        event->ignore();
        return;
    }
    if (!event->isAutoRepeat()) {
        emit change();
    }
}

void TTrackBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || tracking_ != Tracking::None) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    const int side = sideOfThumb(at);
    if (side == 0) {
        tracking_ = Tracking::Thumb;
        grabOffset_ = along(at) - along(thumbRect().topLeft());
        return;
    }
    tracking_ = Tracking::Channel;
    pagePoint_ = at;
    pageDirection_ = side;
    moveAndNotify(value() + side * pageStep());
    repeatId_ = repeatTimers_.start(repeatDelayMs, [this] { repeatPage(); });
}

void TTrackBar::mouseMoveEvent(QMouseEvent* event) {
    if (tracking_ != Tracking::Thumb) {
        event->ignore();
        return;
    }
    const int target = valueAtThumbStart(along(event->position().toPoint()) - grabOffset_);
    if (target != value()) {
        moveAndNotify(target);
    }
}

void TTrackBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || tracking_ == Tracking::None) {
        event->ignore();
        return;
    }
    stopTracking();
    emit change();
}

void TTrackBar::wheelEvent(QWheelEvent* event) {
    // The wheel belongs to the focused control, as on the grid: a track bar the pointer merely
    // passes over stays where it is.
    event->accept();
    if (!hasFocus()) {
        return;
    }
    // Fine-grained wheels send parts of a step; only whole steps move.
    wheelDelta_ += event->angleDelta().y();
    while (wheelDelta_ >= wheelStep) {
        wheelDelta_ -= wheelStep;
        moveAndNotify(value() - singleStep());
    }
    while (wheelDelta_ <= -wheelStep) {
        wheelDelta_ += wheelStep;
        moveAndNotify(value() + singleStep());
    }
}

void TTrackBar::changeEvent(QEvent* event) {
    // A disabled track bar never sees the release that would end a held channel press.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        stopTracking();
    }
    QSlider::changeEvent(event);
}

std::optional<int> TTrackBar::keyTarget(int key) const {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            return value() - singleStep();
        case Qt::Key_Down:
        case Qt::Key_Right:
            return value() + singleStep();
        case Qt::Key_PageUp:
            return value() - pageStep();
        case Qt::Key_PageDown:
            return value() + pageStep();
        case Qt::Key_Home:
            return minimum();
        case Qt::Key_End:
            return maximum();
        default:
            return std::nullopt;
    }
}

int TTrackBar::sideOfThumb(QPoint at) const {
    const QRect thumb = thumbRect();
    const bool horizontal = orientation() == Qt::Horizontal;
    const int first = horizontal ? thumb.left() : thumb.top();
    const int last = horizontal ? thumb.right() : thumb.bottom();
    const int onScreen = along(at) < first ? -1 : (along(at) > last ? 1 : 0);
    return styleOption().upsideDown ? -onScreen : onScreen;
}

int TTrackBar::valueAtThumbStart(int pixel) const {
    const QRect groove = subControlRect(QStyle::SC_SliderGroove);
    const QRect thumb = thumbRect();
    const bool horizontal = orientation() == Qt::Horizontal;
    const int first = horizontal ? groove.left() : groove.top();
    const int last =
        horizontal ? groove.right() - thumb.width() + 1 : groove.bottom() - thumb.height() + 1;
    return QStyle::sliderValueFromPosition(minimum(), maximum(), pixel - first, last - first,
                                           styleOption().upsideDown);
}

QStyleOptionSlider TTrackBar::styleOption() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return option;
}

QRect TTrackBar::subControlRect(QStyle::SubControl control) const {
    const QStyleOptionSlider option = styleOption();
    return style()->subControlRect(QStyle::CC_Slider, &option, control, this);
}

void TTrackBar::moveAndNotify(int target) {
    setValue(target);
    emit change();
}

void TTrackBar::repeatPage() {
    repeatTimers_.stop(repeatId_);
    repeatId_ = 0;
    if (sideOfThumb(pagePoint_) != pageDirection_) {
        return;
    }
    moveAndNotify(value() + pageDirection_ * pageStep());
    repeatId_ = repeatTimers_.start(repeatIntervalMs, [this] { repeatPage(); });
}

void TTrackBar::stopTracking() {
    if (repeatId_ != 0) {
        repeatTimers_.stop(repeatId_);
        repeatId_ = 0;
    }
    tracking_ = Tracking::None;
}

}  // namespace platform
