/*
 * Chooses the peer behind each form and control, and holds the fonts, scale and timers that those
 * peers share.
 */
#include "platform/widgets/win32/Win32Toolkit.h"

#include <commctrl.h>

#include "platform/widgets/TForm.h"
#include "platform/widgets/win32/NativePeers.h"
#include "platform/widgets/win32/Win32FormPeer.h"
#include "platform/widgets/win32/Win32PaintedPeer.h"

namespace platform::win32 {

// Members initialise in declaration order, so fonts_ must stay declared before metrics_, which is
// built on it.
Win32Toolkit::Win32Toolkit(TimerScheduler& repeatTimers, Scale scale,
                           ApplicationWindow* application)
    : repeatTimers_(repeatTimers),
      scale_(scale),
      application_(application),
      fonts_(scale),
      metrics_(fonts_) {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                       ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&classes);
}

// The form peer keeps a reference to fonts_, so the toolkit must outlive it.
std::unique_ptr<FormPeer> Win32Toolkit::makeFormPeer(TForm& form) {
    return std::make_unique<Win32FormPeer>(form, fonts_, application_);
}

std::unique_ptr<ControlPeer> Win32Toolkit::makePeer(TControl& control) {
    // The cast is unchecked: the control's form must already have its peer, and that peer must
    // come from makeFormPeer.
    auto& form = static_cast<Win32FormPeer&>(control.form().peer());
    switch (control.kind()) {
        case ControlKind::StatusBar:
        case ControlKind::Painted:
            return std::make_unique<Win32PaintedPeer>(control, form);
        default:
            return MakeNativePeer(control, form.window(), scale_, repeatTimers_);
    }
}

}  // namespace platform::win32
