/*
 * Turns keys, mouse and wheel on a Qt slider into scroll codes for a track bar. The input handlers
 * do not pass these events to QSlider, so the thumb does not move by itself: the track bar gets
 * UserScroll(), and showContent() later copies its position to the slider. A left press starts
 * tracking either the thumb or the channel, and stopTracking() ends it on release, on disabling
 * and on destruction. Channel presses page at once and then repeat on the scheduler's timers.
 */
#include "platform/widgets/qt/QtTrackBarPeer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace platform::qt {

namespace {

// Qt's angle delta for one notch of a common wheel.
constexpr int wheelStep = 120;

}  // namespace

Slider::Slider(TTrackBar& trackBar, TimerScheduler& repeatTimers, QWidget* parent)
    : QSlider(parent), trackBar_(trackBar), repeatTimers_(repeatTimers) {}

Slider::~Slider() {
    // A pending repeat calls back into this object, so it must not outlive it.
    stopTracking();
}

QRect Slider::thumbRect() const {
    return subControlRect(QStyle::SC_SliderHandle);
}

// Shared by press and release, so exactly the keys that scroll also send EndScroll. Other keys,
// such as Tab, give no code and are left to the parent.
std::optional<TScrollCode> Slider::keyCode(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            return TScrollCode::LineUp;
        case Qt::Key_Down:
        case Qt::Key_Right:
            return TScrollCode::LineDown;
        case Qt::Key_PageUp:
            return TScrollCode::PageUp;
        case Qt::Key_PageDown:
            return TScrollCode::PageDown;
        case Qt::Key_Home:
            return TScrollCode::Top;
        case Qt::Key_End:
            return TScrollCode::Bottom;
        default:
            return std::nullopt;
    }
}

void Slider::keyPressEvent(QKeyEvent* event) {
    const std::optional<TScrollCode> code = keyCode(event->key());
    if (!code) {
        event->ignore();
        return;
    }
    trackBar_.UserScroll(*code);
}

void Slider::keyReleaseEvent(QKeyEvent* event) {
    // Held keys repeat presses only; the track ends when the key really comes up.
    if (!keyCode(event->key())) {
        event->ignore();
        return;
    }
    if (!event->isAutoRepeat()) {
        trackBar_.UserScroll(TScrollCode::EndScroll);
    }
}

void Slider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || tracking_ != Tracking::None) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    const int side = sideOfThumb(at);
    if (side == 0) {
        tracking_ = Tracking::Thumb;
        // Keeps the thumb from jumping to the pointer. With the thumb starting at 40 and a press
        // at 46 the offset is 6, so a move to 76 asks for a thumb start of 70.
        grabOffset_ = along(at) - along(thumbRect().topLeft());
        return;
    }
    tracking_ = Tracking::Channel;
    pagePoint_ = at;
    pageDirection_ = side;
    page(side);
    repeatId_ = repeatTimers_.start(TTrackBar::repeatDelayMs, [this] { repeatPage(); });
}

void Slider::mouseMoveEvent(QMouseEvent* event) {
    if (tracking_ != Tracking::Thumb) {
        event->ignore();
        return;
    }
    const int target = valueAtThumbStart(along(event->position().toPoint()) - grabOffset_);
    if (target != value()) {
        trackBar_.UserScroll(TScrollCode::ThumbTrack, target);
    }
}

void Slider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || tracking_ == Tracking::None) {
        event->ignore();
        return;
    }
    // Tracking ends first, so no repeat can page after EndScroll.
    stopTracking();
    trackBar_.UserScroll(TScrollCode::EndScroll);
}

void Slider::wheelEvent(QWheelEvent* event) {
    // The wheel belongs to the focused control, as on the grid: a track bar the pointer merely
    // passes over stays where it is.
    event->accept();
    if (!hasFocus()) {
        return;
    }
    // Fine-grained wheels send parts of a step; only whole steps move.
    wheelDelta_ += event->angleDelta().y();
    // The remainder is kept for later events: three deltas of 50 add up to 150, which gives one
    // LineUp and leaves 30. A single delta of -250 gives two LineDown and leaves -10.
    while (wheelDelta_ >= wheelStep) {
        wheelDelta_ -= wheelStep;
        trackBar_.UserScroll(TScrollCode::LineUp);
    }
    while (wheelDelta_ <= -wheelStep) {
        wheelDelta_ += wheelStep;
        trackBar_.UserScroll(TScrollCode::LineDown);
    }
}

void Slider::changeEvent(QEvent* event) {
    // A disabled track bar never sees the release that would end a held channel press.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        stopTracking();
    }
    QSlider::changeEvent(event);
}

// Compares in pixels, then flips the sign if the minimum is at the right or bottom. For a thumb
// covering 40 to 50, a press at 30 gives -1 and one at 51 gives 1; upside down, the two swap.
int Slider::sideOfThumb(QPoint at) const {
    const QRect thumb = thumbRect();
    const bool horizontal = orientation() == Qt::Horizontal;
    const int first = horizontal ? thumb.left() : thumb.top();
    const int last = horizontal ? thumb.right() : thumb.bottom();
    const int onScreen = along(at) < first ? -1 : (along(at) > last ? 1 : 0);
    return styleOption().upsideDown ? -onScreen : onScreen;
}

int Slider::valueAtThumbStart(int pixel) const {
    const QRect groove = subControlRect(QStyle::SC_SliderGroove);
    const QRect thumb = thumbRect();
    const bool horizontal = orientation() == Qt::Horizontal;
    const int first = horizontal ? groove.left() : groove.top();
    // The furthest start at which the thumb still fits; right() and bottom() are inclusive. A
    // groove from 0 to 99 and a thumb 10 wide give 90, so in a range of 0 to 9 a thumb start of 50
    // yields 5. Starts beyond either end yield that end's value.
    const int last =
        horizontal ? groove.right() - thumb.width() + 1 : groove.bottom() - thumb.height() + 1;
    return QStyle::sliderValueFromPosition(minimum(), maximum(), pixel - first, last - first,
                                           styleOption().upsideDown);
}

QStyleOptionSlider Slider::styleOption() const {
    // Filled afresh on each call, so the rectangles follow the current range, position and
    // orientation.
    QStyleOptionSlider option;
    initStyleOption(&option);
    return option;
}

QRect Slider::subControlRect(QStyle::SubControl control) const {
    const QStyleOptionSlider option = styleOption();
    return style()->subControlRect(QStyle::CC_Slider, &option, control, this);
}

void Slider::page(int direction) {
    trackBar_.UserScroll(direction < 0 ? TScrollCode::PageUp : TScrollCode::PageDown);
}

void Slider::repeatPage() {
    // Scheduler timers repeat by themselves, so this one is stopped and a new one started, which
    // also switches from the first delay to the shorter-lived repeat interval.
    repeatTimers_.stop(repeatId_);
    repeatId_ = 0;
    // Paging stops once the thumb covers the press point or has jumped past it; otherwise it would
    // swing back and forth. Tracking stays on Channel, so the release still sends EndScroll.
    if (sideOfThumb(pagePoint_) != pageDirection_) {
        return;
    }
    page(pageDirection_);
    repeatId_ = repeatTimers_.start(TTrackBar::repeatIntervalMs, [this] { repeatPage(); });
}

void Slider::stopTracking() {
    if (repeatId_ != 0) {
        repeatTimers_.stop(repeatId_);
        repeatId_ = 0;
    }
    tracking_ = Tracking::None;
}

QtTrackBarPeer::QtTrackBarPeer(TTrackBar& trackBar, QWidget* parent, TimerScheduler& repeatTimers)
    : QtPeer(trackBar, new Slider(trackBar, repeatTimers, parent)), trackBar_(trackBar) {
    showAll();
}

void QtTrackBarPeer::showContent() {
    auto* slider = static_cast<Slider*>(widget());
    const bool vertical = trackBar_.orientation() == TTrackBarOrientation::Vertical;
    slider->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    // A vertical track bar has its minimum at the top.
    slider->setInvertedAppearance(vertical);
    // The range must precede setValue(), which clamps: a position of 80 set under an old range of
    // 0 to 50 would end as 50.
    slider->setRange(trackBar_.minimum(), trackBar_.maximum());
    slider->setSingleStep(trackBar_.lineSize());
    slider->setPageStep(trackBar_.pageSize());
    switch (trackBar_.tickMarks()) {
        case TTickMarks::None:
            slider->setTickPosition(QSlider::NoTicks);
            break;
        case TTickMarks::TopLeft:
            // Qt gives TicksAbove and TicksLeft the same value, so this serves both orientations.
            slider->setTickPosition(QSlider::TicksAbove);
            break;
        case TTickMarks::Both:
            slider->setTickPosition(QSlider::TicksBothSides);
            break;
    }
    slider->setTickInterval(trackBar_.frequency());
    slider->setValue(trackBar_.position());
}

}  // namespace platform::qt
