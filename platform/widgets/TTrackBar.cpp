/*
 * Turns keys, wheel steps, mouse presses and program calls into a position held between min_ and
 * max_. Operator input becomes a scroll code for UserScroll, and moveTo then stores the position,
 * reports the change and calls OnChange. A press on the thumb follows the mouse; one beside it
 * pages at once and then on a timer. tracking_ tells the two apart, and stopTracking ends either
 * on release, disabling or destruction.
 */
#include "platform/widgets/TTrackBar.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace platform {

namespace {

// Up and Left both lead towards the minimum. An empty result also tells UserKeyUp that the
// released key is not one the bar takes.
std::optional<TScrollCode> keyScroll(TKey key) {
    switch (key) {
        case TKey::Up:
        case TKey::Left:
            return TScrollCode::LineUp;
        case TKey::Down:
        case TKey::Right:
            return TScrollCode::LineDown;
        case TKey::PageUp:
            return TScrollCode::PageUp;
        case TKey::PageDown:
            return TScrollCode::PageDown;
        case TKey::Home:
            return TScrollCode::Top;
        case TKey::End:
            return TScrollCode::Bottom;
        default:
            return std::nullopt;
    }
}

}  // namespace

TTrackBar::TTrackBar(TForm& form, TTrackBarOrientation orientation)
    : TControl(form), orientation_(orientation) {
    createPeer();
}

// The repeat timer's callback holds this, so the timer must not outlive the bar.
TTrackBar::~TTrackBar() {
    stopTracking();
}

void TTrackBar::setOrientation(TTrackBarOrientation orientation) {
    orientation_ = orientation;
    tell(Change::Content);
}

void TTrackBar::setRange(int minimum, int maximum) {
    min_ = minimum;
    // std::clamp needs min_ not above max_, so setRange(10, 5) gives a range of 10 to 10 and puts
    // the position at 10, without calling OnChange.
    max_ = std::max(minimum, maximum);
    position_ = clamp(position_);
    tell(Change::Content);
}

void TTrackBar::setLineSize(int size) {
    line_ = size;
    tell(Change::Content);
}

void TTrackBar::setPageSize(int size) {
    page_ = size;
    tell(Change::Content);
}

void TTrackBar::setTickMarks(TTickMarks marks) {
    ticks_ = marks;
    tell(Change::Content);
}

void TTrackBar::setFrequency(int frequency) {
    frequency_ = frequency;
    tell(Change::Content);
}

int TTrackBar::clamp(int position) const {
    return std::clamp(position, min_, max_);
}

void TTrackBar::setPosition(int position) {
    const int clamped = clamp(position);
    if (clamped != position_) {
        moveTo(clamped);
    }
}

void TTrackBar::UserScroll(TScrollCode code, int thumbPosition) {
    if (!isEnabled()) {
        return;
    }
    switch (code) {
        case TScrollCode::LineUp:
            position_ = clamp(position_ - line_);
            break;
        case TScrollCode::LineDown:
            position_ = clamp(position_ + line_);
            break;
        case TScrollCode::PageUp:
            position_ = clamp(position_ - page_);
            break;
        case TScrollCode::PageDown:
            position_ = clamp(position_ + page_);
            break;
        case TScrollCode::Top:
            position_ = min_;
            break;
        case TScrollCode::Bottom:
            position_ = max_;
            break;
        case TScrollCode::ThumbTrack:
        case TScrollCode::ThumbPosition:
            position_ = clamp(thumbPosition);
            break;
        case TScrollCode::EndScroll:
            break;
    }
    // Reached from each code, so OnChange fires even for EndScroll or a line up at the minimum,
    // whereas setPosition fires only on a real change.
    moveTo(position_);
}

bool TTrackBar::UserKeyDown(TKey key) {
    const std::optional<TScrollCode> code = keyScroll(key);
    if (code) {
        UserScroll(*code);
    }
    return code.has_value();
}

bool TTrackBar::UserKeyUp(TKey key, bool autoRepeat) {
    if (!keyScroll(key)) {
        return false;
    }
    // Auto-repeated releases are taken but send nothing, so a held key ends with a single
    // EndScroll.
    if (!autoRepeat) {
        UserScroll(TScrollCode::EndScroll);
    }
    return true;
}

void TTrackBar::UserWheel(int delta) {
    // The wheel belongs to the focused control, as on the grid: a track bar the pointer merely
    // passes over stays where it is, and keeps nothing of the steps for later.
    if (!isEnabled() || !hasFocus()) {
        return;
    }
    // Fine-grained wheels send parts of a step; only whole steps move.
    wheelDelta_ += delta;
    while (wheelDelta_ >= wheelStep) {
        // Spent before OnChange can run and let more wheel input in. Two half steps upwards add up
        // to one line towards the minimum.
        wheelDelta_ -= wheelStep;
        UserScroll(TScrollCode::LineUp);
    }
    while (wheelDelta_ <= -wheelStep) {
        wheelDelta_ += wheelStep;
        UserScroll(TScrollCode::LineDown);
    }
}

bool TTrackBar::UserMouseDown(std::function<TThumbSide()> sideOfPoint,
                              TimerScheduler& repeatTimers) {
    if (!isEnabled() || tracking_ != Tracking::None) {
        return false;
    }
    const TThumbSide side = sideOfPoint();
    if (side == TThumbSide::OnThumb) {
        tracking_ = Tracking::Thumb;
        return true;
    }
    // The press is recorded before page(), because its OnChange may disable the bar and so end the
    // press; startRepeat then starts no timer. The function is kept since the side is asked anew
    // before each repeated page.
    tracking_ = Tracking::Channel;
    sideOfPoint_ = std::move(sideOfPoint);
    pageSide_ = side;
    repeatTimers_ = &repeatTimers;
    page();
    startRepeat(repeatDelayMs);
    return true;
}

bool TTrackBar::UserMouseMove(int thumbPosition) {
    if (tracking_ != Tracking::Thumb) {
        return false;
    }
    // Dragging past an end fires nothing more: at position 100 of 0 to 100, a thumb position of
    // 120 clamps to 100 again.
    if (clamp(thumbPosition) != position_) {
        UserScroll(TScrollCode::ThumbTrack, thumbPosition);
    }
    return true;
}

bool TTrackBar::UserMouseUp() {
    if (tracking_ == Tracking::None) {
        return false;
    }
    stopTracking();
    UserScroll(TScrollCode::EndScroll);
    return true;
}

void TTrackBar::enabledChanged() {
    // A disabled track bar never sees the release that would end a held press.
    if (!isEnabled()) {
        stopTracking();
    }
}

void TTrackBar::page() {
    UserScroll(pageSide_ == TThumbSide::TowardsMinimum ? TScrollCode::PageUp
                                                       : TScrollCode::PageDown);
}

// Swaps the timer for a new one, as the first delay and later intervals are separate values. The
// id is cleared before page(), whose OnChange may reach stopTracking. Once the thumb reaches or
// passes the pointer the paging ends, but tracking_ stays Channel until the release, which still
// sends EndScroll.
void TTrackBar::repeatPage() {
    repeatTimers_->stop(repeatId_);
    repeatId_ = 0;
    if (sideOfPoint_() != pageSide_) {
        return;
    }
    page();
    startRepeat(repeatIntervalMs);
}

void TTrackBar::startRepeat(int delayMs) {
    // The page's OnChange may have ended the press already.
    if (tracking_ == Tracking::Channel) {
        repeatId_ = repeatTimers_->start(delayMs, [this] { repeatPage(); });
    }
}

// May be called with no press held: an id of 0 means that no timer runs.
void TTrackBar::stopTracking() {
    if (repeatId_ != 0) {
        repeatTimers_->stop(repeatId_);
        repeatId_ = 0;
    }
    tracking_ = Tracking::None;
    sideOfPoint_ = nullptr;
}

void TTrackBar::moveTo(int position) {
    position_ = position;
    tell(Change::Content);
    if (OnChange) {
        OnChange();
    }
}

}  // namespace platform
