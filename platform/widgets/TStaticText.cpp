/*
 * Keeps a caption and can grow the control to the width its font needs, measured through the
 * form's toolkit.
 */
#include "platform/widgets/TStaticText.h"

#include "platform/widgets/TForm.h"
#include "platform/widgets/Toolkit.h"

namespace platform {

TStaticText::TStaticText(TForm& form, const std::string& caption)
    : TControl(form), caption_(caption) {
    createPeer();
}

void TStaticText::setCaption(const std::string& caption) {
    caption_ = caption;
    tell(Change::Content);
}

void TStaticText::widenToCaption() {
    const int needed = form().toolkit().metrics().textWidth(font(), caption_);
    // Only ever widens: a shorter caption leaves the width as it is.
    if (needed > width()) {
        resize(needed, height());
    }
}

}  // namespace platform
