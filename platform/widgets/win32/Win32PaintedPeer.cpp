/*
 * Turns a control's change notices into repaint and tooltip requests to the form, which does the
 * actual painting.
 */
#include "platform/widgets/win32/Win32PaintedPeer.h"

namespace platform::win32 {

Win32PaintedPeer::Win32PaintedPeer(TControl& control, Win32FormPeer& form)
    : control_(control), form_(form), shownAt_(control.bounds()) {
    form_.invalidate(shownAt_);
    form_.toolsChanged();
}

// Uses both references, so the form's peer and the control must still exist when this peer goes.
Win32PaintedPeer::~Win32PaintedPeer() {
    form_.forget(control_);
}

void Win32PaintedPeer::changed(Change what) {
    switch (what) {
        case Change::Bounds:
            // Both the old and the new place need painting: shownAt_ still holds the old bounds
            // here, and overwriting it first would leave the control's former image behind.
            form_.invalidate(shownAt_);
            shownAt_ = control_.bounds();
            form_.invalidate(shownAt_);
            form_.toolsChanged();
            break;
        case Change::Visible:
        case Change::Hint:
            form_.invalidate(shownAt_);
            form_.toolsChanged();
            break;
        case Change::Cursor:
            // The form sets the cursor as the mouse moves.
            break;
        case Change::Enabled:
        case Change::Font:
        case Change::Content:
            form_.invalidate(shownAt_);
            break;
    }
}

}  // namespace platform::win32
