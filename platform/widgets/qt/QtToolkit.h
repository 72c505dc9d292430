#pragma once

#include "platform/widgets/TimerScheduler.h"
#include "platform/widgets/Toolkit.h"
#include "platform/widgets/qt/QtFonts.h"

namespace platform::qt {

// Qt widgets for the controls. A track bar's held channel press repeats on `repeatTimers`.
class QtToolkit final : public Toolkit {
public:
    explicit QtToolkit(TimerScheduler& repeatTimers) : repeatTimers_(repeatTimers) {}

    std::unique_ptr<FormPeer> makeFormPeer(TForm& form) override;
    std::unique_ptr<ControlPeer> makePeer(TControl& control) override;
    const TextMetrics& metrics() const override { return metrics_; }

private:
    TimerScheduler& repeatTimers_;
    QtTextMetrics metrics_;
};

}  // namespace platform::qt
