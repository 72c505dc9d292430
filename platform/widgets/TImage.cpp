/*
 * Shows a bitmap at its own size and turns mouse releases into clicks. A new picture does not
 * resize the control.
 */
#include "platform/widgets/TImage.h"

#include "platform/widgets/TCanvas.h"

namespace platform {

TImage::TImage(TForm& form) : TGraphicControl(form) {
    createPeer();
}

void TImage::setPicture(const TBitmap& picture) {
    picture_ = picture;
    tell(Change::Content);
}

bool TImage::UserMouseUp(TPoint at) {
    if (at.x >= 0 && at.y >= 0 && at.x < width() && at.y < height() && OnClick) {
        OnClick();
    }
    // Taken even when released outside, so it does not go on to the form.
    return true;
}

void TImage::paint(TCanvas& canvas) {
    if (!picture_.empty()) {
        canvas.drawBitmap({0, 0}, picture_);
    }
}

}  // namespace platform
