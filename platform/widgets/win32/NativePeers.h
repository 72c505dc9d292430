#pragma once

#include <windows.h>

#include <memory>

#include "platform/widgets/ControlPeer.h"
#include "platform/widgets/TControl.h"
#include "platform/widgets/TimerScheduler.h"
#include "platform/widgets/win32/Scale.h"

namespace platform::win32 {

// A native child window of `form` for a windowed control; nullptr for the status bar and the
// painted controls, which the form shows itself.
std::unique_ptr<ControlPeer> MakeNativePeer(TControl& control, HWND form, const Scale& scale,
                                            TimerScheduler& repeatTimers);

// The window that shows a control made by MakeNativePeer.
HWND WindowOf(const TControl& control);

}  // namespace platform::win32
