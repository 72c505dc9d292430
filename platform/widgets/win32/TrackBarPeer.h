#pragma once

#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/win32/NativePeer.h"

namespace platform::win32 {

// The common controls' trackbar. It repeats held keys and channel presses itself and reports
// each step, a drag's moves and every end of a track as a scroll notification; each of them
// reaches the track bar, also one that leaves its position.
class TrackBarPeer final : public NativePeer {
public:
    TrackBarPeer(TTrackBar& trackBar, HWND form, const Scale& scale);
    bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    void showContent() override;

private:
    TTrackBar& trackBar_;
};

}  // namespace platform::win32
