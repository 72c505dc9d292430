/*
 * Keeps a button's caption and its click handler. click() and UserClick() both end in OnClick, but
 * only click() first checks that the button is enabled.
 */
#include "platform/widgets/TButton.h"

namespace platform {

TButton::TButton(TForm& form, const std::string& caption) : TControl(form), caption_(caption) {
    createPeer();
}

void TButton::setCaption(const std::string& caption) {
    caption_ = caption;
    tell(Change::Content);
}

void TButton::click() {
    if (isEnabled()) {
        UserClick();
    }
}

void TButton::UserClick() {
    if (OnClick) {
        OnClick();
    }
}

}  // namespace platform
