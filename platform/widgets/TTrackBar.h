#pragma once

#include <functional>

#include "platform/widgets/Keys.h"
#include "platform/widgets/TControl.h"
#include "platform/widgets/TimerScheduler.h"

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

// Where a point on a track bar lies from its thumb as it is drawn now.
enum class TThumbSide { TowardsMinimum, OnThumb, TowardsMaximum };

// A track bar whose OnChange reports every scroll step the operator makes, with position()
// already moved, and every position the program sets that differs. Up, Left and Page Up go
// towards the minimum, which is at the top of a vertical track bar. The line is the arrow keys'
// and the wheel's step, the page (default 2) Page Up/Down's and a channel press's.
//
// The keys, mouse and wheel events below turn the operator's input into the scroll steps a
// Win32 track bar notifies; a native control that notifies them itself hands them to UserScroll.
class TTrackBar final : public TControl {
public:
    static constexpr int repeatDelayMs = 500;
    static constexpr int repeatIntervalMs = 100;
    static constexpr int wheelStep = 120;

    explicit TTrackBar(TForm& form,
                       TTrackBarOrientation orientation = TTrackBarOrientation::Horizontal);
    ~TTrackBar() override;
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

    // An arrow, Page Up/Down, Home or End scrolls on each press, a held key's repeats included,
    // and ends the scroll when it comes up; a release between a held key's repeats ends nothing.
    // Each returns whether the key is one of these.
    bool UserKeyDown(TKey key);
    bool UserKeyUp(TKey key, bool autoRepeat);
    // Each whole step moves a line, up towards the minimum, and only while the track bar has the
    // focus.
    void UserWheel(int delta);
    // A left press. On the thumb it starts a drag; on the channel it pages towards the point,
    // again after repeatDelayMs and then every repeatIntervalMs on repeatTimers while it is held,
    // until the thumb reaches the point. sideOfPoint tells where the point lies from the thumb.
    // Returns false, taking nothing, while another press is held.
    bool UserMouseDown(std::function<TThumbSide()> sideOfPoint, TimerScheduler& repeatTimers);
    // The dragged thumb at a position; only a new one scrolls. False when no drag is held.
    bool UserMouseMove(int thumbPosition);
    // Ends the drag or the paging. False when no press is held.
    bool UserMouseUp();

private:
    enum class Tracking { None, Thumb, Channel };

    void moveTo(int position);
    int clamp(int position) const;
    void enabledChanged() override;
    void page();
    void repeatPage();
    void startRepeat(int delayMs);
    void stopTracking();

    TTrackBarOrientation orientation_;
    int min_ = 0;
    int max_ = 10;
    int line_ = 1;
    int page_ = 2;
    TTickMarks ticks_ = TTickMarks::None;
    int frequency_ = 1;
    int position_ = 0;
    int wheelDelta_ = 0;
    Tracking tracking_ = Tracking::None;
    std::function<TThumbSide()> sideOfPoint_;
    TThumbSide pageSide_ = TThumbSide::OnThumb;
    TimerScheduler* repeatTimers_ = nullptr;
    int repeatId_ = 0;
};

}  // namespace platform
