/*
 * Pairs each control with the Win32 window that shows it. The control's kind selects the peer
 * class, and the peer is built as a child of the form at the form's scale. Once the control holds
 * that peer, the window handle is read back through it. Both directions rely on unchecked
 * downcasts, so the kind and the peer type have to agree.
 */
#include "platform/widgets/win32/NativePeers.h"

#include "platform/widgets/win32/ButtonPeer.h"
#include "platform/widgets/win32/CheckBoxPeer.h"
#include "platform/widgets/win32/ComboBoxPeer.h"
#include "platform/widgets/win32/EditPeer.h"
#include "platform/widgets/win32/StaticTextPeer.h"
#include "platform/widgets/win32/StringGridPeer.h"
#include "platform/widgets/win32/TrackBarPeer.h"

namespace platform::win32 {

// The common controls' trackbar repeats a held channel press on its own timer, as the original
// did; no repeat timers are needed here.
std::unique_ptr<ControlPeer> MakeNativePeer(TControl& control, HWND form, const Scale& scale,
                                            TimerScheduler&) {
    // The casts below trust kind() to name the concrete class; a control reporting another class's
    // kind would be read as the wrong type.
    switch (control.kind()) {
        case ControlKind::TrackBar:
            return std::make_unique<TrackBarPeer>(static_cast<TTrackBar&>(control), form, scale);
        case ControlKind::Edit:
            return std::make_unique<EditPeer>(static_cast<TEdit&>(control), form, scale);
        case ControlKind::Button:
            return std::make_unique<ButtonPeer>(static_cast<TButton&>(control), form, scale);
        case ControlKind::CheckBox:
            return std::make_unique<CheckBoxPeer>(static_cast<TCheckBox&>(control), form, scale);
        case ControlKind::ComboBox:
            return std::make_unique<ComboBoxPeer>(static_cast<TComboBox&>(control), form, scale);
        case ControlKind::StaticText:
            return std::make_unique<StaticTextPeer>(static_cast<TStaticText&>(control), form,
                                                    scale);
        case ControlKind::StringGrid:
            return std::make_unique<StringGridPeer>(static_cast<TStringGrid&>(control), form,
                                                    scale);
        case ControlKind::StatusBar:
        case ControlKind::Painted:
            break;
    }
    return nullptr;
}

HWND WindowOf(const TControl& control) {
    // Only for controls whose peer is a NativePeer: the cast checks nothing, so a painted control
    // or the status bar must not come here.
    return static_cast<const NativePeer&>(control.peer()).window();
}

}  // namespace platform::win32
