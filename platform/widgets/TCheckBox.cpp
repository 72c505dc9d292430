/*
 * Holds the checked state and passes it to the peer, whether the program or the operator set it.
 * Only an operator's toggle goes on to OnClick, and a disabled box drops it.
 */
#include "platform/widgets/TCheckBox.h"

namespace platform {

TCheckBox::TCheckBox(TForm& form, const std::string& caption) : TControl(form), caption_(caption) {
    createPeer();
}

void TCheckBox::setChecked(bool checked) {
    checked_ = checked;
    tell(Change::Content);
}

void TCheckBox::UserToggle(bool checked) {
    if (!isEnabled()) {
        return;
    }
    checked_ = checked;
    tell(Change::Content);
    if (OnClick) {
        OnClick();
    }
}

}  // namespace platform
