#pragma once

#include <functional>

#include "platform/widgets/TControl.h"

namespace platform {

enum class TTrackBarOrientation { Horizontal, Vertical };
enum class TTickMarks { None, TopLeft, Both };

// What the operator did to a track bar, as its peer reports it.
enum class TScrollCode {
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    Top,
    Bottom,
    // The thumb dragged to a position, and where it was let go.
    ThumbTrack,
    ThumbPosition,
    // A key, a channel press or a drag has ended.
    EndScroll,
};

// A track bar whose OnChange reports every scroll step the operator makes, with position()
// already moved, and every position the program sets that differs. Up, Left and Page Up go
// towards the minimum, which is at the top of a vertical track bar. The line is the arrow keys'
// and the wheel's step, the page (default 2) Page Up/Down's and a channel press's.
class TTrackBar final : public TControl {
public:
    static constexpr int repeatDelayMs = 500;
    static constexpr int repeatIntervalMs = 100;

    explicit TTrackBar(TForm& form,
                       TTrackBarOrientation orientation = TTrackBarOrientation::Horizontal);
    ControlKind kind() const override { return ControlKind::TrackBar; }

    TTrackBarOrientation orientation() const { return orientation_; }
    void setOrientation(TTrackBarOrientation orientation);
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    void setRange(int minimum, int maximum);
    int lineSize() const { return line_; }
    void setLineSize(int size);
    int pageSize() const { return page_; }
    void setPageSize(int size);
    TTickMarks tickMarks() const { return ticks_; }
    void setTickMarks(TTickMarks marks);
    int frequency() const { return frequency_; }
    void setFrequency(int frequency);

    int position() const { return position_; }
    // Clamps into the range; fires OnChange only when the position moves.
    void setPosition(int position);

    std::function<void()> OnChange;

    // Moves as the operator asked (clamped into the range) and fires OnChange, also when the
    // position stays.
    void UserScroll(TScrollCode code, int thumbPosition = 0);

private:
    void moveTo(int position);
    int clamp(int position) const;

    TTrackBarOrientation orientation_;
    int min_ = 0;
    int max_ = 10;
    int line_ = 1;
    int page_ = 2;
    TTickMarks ticks_ = TTickMarks::None;
    int frequency_ = 1;
    int position_ = 0;
};

}  // namespace platform
