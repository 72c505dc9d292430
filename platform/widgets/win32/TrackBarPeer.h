#pragma once

#include <optional>

#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/win32/NativePeer.h"

namespace platform::win32 {

// The common controls' trackbar. It maps the keys and pages on channel presses, with their
// repeats, itself, and reports each step, a drag's moves and every end of a track as a scroll
// notification; each of them reaches the track bar, also one that leaves its position.
class TrackBarPeer final : public NativePeer {
public:
    TrackBarPeer(TTrackBar& trackBar, HWND form, const Scale& scale);
    bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    void showContent() override;
    LRESULT windowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Steps {
        int minimum = 0;
        int maximum = 0;
        int line = 0;
        int page = 0;
        int frequency = 0;
        bool operator==(const Steps&) const = default;
    };

    TTrackBar& trackBar_;
    // What the trackbar was last given; nothing before the first showing.
    std::optional<Steps> shownSteps_;
    // Set while the trackbar handles a button release, with the track ends it has sent.
    bool releasing_ = false;
    int endsInRelease_ = 0;
};

}  // namespace platform::win32
