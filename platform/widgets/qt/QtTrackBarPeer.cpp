#include "platform/widgets/qt/QtTrackBarPeer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/widgets/qt/QtKeys.h"

namespace platform::qt {

Slider::Slider(TTrackBar& trackBar, TimerScheduler& repeatTimers, QWidget* parent)
    : QSlider(parent), trackBar_(trackBar), repeatTimers_(repeatTimers) {}

QRect Slider::thumbRect() const {
    return subControlRect(QStyle::SC_SliderHandle);
}

void Slider::keyPressEvent(QKeyEvent* event) {
    if (!trackBar_.UserKeyDown(fromQtKey(event->key()))) {
        event->ignore();
    }
}

void Slider::keyReleaseEvent(QKeyEvent* event) {
    if (!trackBar_.UserKeyUp(fromQtKey(event->key()), event->isAutoRepeat())) {
        event->ignore();
    }
}

void Slider::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int grabOffset = along(at) - along(thumbRect().topLeft());
    if (event->button() != Qt::LeftButton ||
        !trackBar_.UserMouseDown([this, at] { return sideOfThumb(at); }, repeatTimers_)) {
        event->ignore();
        return;
    }
    grabOffset_ = grabOffset;
}

void Slider::mouseMoveEvent(QMouseEvent* event) {
    const int target = valueAtThumbStart(along(event->position().toPoint()) - grabOffset_);
    if (!trackBar_.UserMouseMove(target)) {
        event->ignore();
    }
}

void Slider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !trackBar_.UserMouseUp()) {
        event->ignore();
    }
}

void Slider::wheelEvent(QWheelEvent* event) {
    // Taken also without the focus, so that Qt scrolls nothing else instead.
    event->accept();
    trackBar_.UserWheel(event->angleDelta().y());
}

TThumbSide Slider::sideOfThumb(QPoint at) const {
    const QRect thumb = thumbRect();
    const bool horizontal = orientation() == Qt::Horizontal;
    const int first = horizontal ? thumb.left() : thumb.top();
    const int last = horizontal ? thumb.right() : thumb.bottom();
    if (along(at) >= first && along(at) <= last) {
        return TThumbSide::OnThumb;
    }
    const bool beforeOnScreen = along(at) < first;
    return beforeOnScreen != styleOption().upsideDown ? TThumbSide::TowardsMinimum
                                                      : TThumbSide::TowardsMaximum;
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
