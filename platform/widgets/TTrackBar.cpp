/*
 * Keeps a position within a range and reports its moves. Both setPosition() and UserScroll() end
 * in moveTo(), which stores the position and tells the peer before it calls OnChange, so a handler
 * reads the new value.
 */
#include "platform/widgets/TTrackBar.h"

#include <algorithm>

namespace platform {

TTrackBar::TTrackBar(TForm& form, TTrackBarOrientation orientation)
    : TControl(form), orientation_(orientation) {
    createPeer();
}

void TTrackBar::setOrientation(TTrackBarOrientation orientation) {
    orientation_ = orientation;
    tell(Change::Content);
}

void TTrackBar::setRange(int minimum, int maximum) {
    min_ = minimum;
    // Raises the maximum if needed so that std::clamp gets valid bounds: setRange(5, 2) becomes 5
    // to 5.
    max_ = std::max(minimum, maximum);
    // A position pulled in by a new range does not fire OnChange.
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
    // A request past the end counts as no move when the thumb is already there: 15 in a range of 0
    // to 10 does nothing at 10.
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
    // Called without comparing positions, so EndScroll and a step against the end of the range
    // fire OnChange too.
    moveTo(position_);
}

void TTrackBar::moveTo(int position) {
    position_ = position;
    tell(Change::Content);
    if (OnChange) {
        OnChange();
    }
}

}  // namespace platform
