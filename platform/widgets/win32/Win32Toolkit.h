#pragma once

#include "platform/widgets/TimerScheduler.h"
#include "platform/widgets/Toolkit.h"
#include "platform/widgets/win32/GdiText.h"
#include "platform/widgets/win32/Scale.h"

namespace platform::win32 {

class ApplicationWindow;

// Native Windows controls for the windowed controls; the form paints the others. Everything is
// scaled by `scale`; a track bar's held channel press repeats on `repeatTimers`. The forms are
// owned by `application`'s window when there is one.
class Win32Toolkit final : public Toolkit {
public:
    Win32Toolkit(TimerScheduler& repeatTimers, Scale scale,
                 ApplicationWindow* application = nullptr);

    std::unique_ptr<FormPeer> makeFormPeer(TForm& form) override;
    std::unique_ptr<ControlPeer> makePeer(TControl& control) override;
    const TextMetrics& metrics() const override { return metrics_; }

private:
    TimerScheduler& repeatTimers_;
    Scale scale_;
    ApplicationWindow* application_;
    GdiFonts fonts_;
    GdiTextMetrics metrics_;
};

}  // namespace platform::win32
