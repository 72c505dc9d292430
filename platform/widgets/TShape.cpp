/*
 * Fills the control's whole area with one shape, using the stored pen and brush. Colour changes
 * reach the peer as Content.
 */
#include "platform/widgets/TShape.h"

#include "platform/widgets/TCanvas.h"

namespace platform {

TShape::TShape(TForm& form, Kind kind) : TGraphicControl(form), kind_(kind) {
    createPeer();
}

void TShape::setBrushColor(TColor color) {
    brush_ = color;
    tell(Change::Content);
}

void TShape::setPenColor(TColor color) {
    pen_ = color;
    tell(Change::Content);
}

void TShape::paint(TCanvas& canvas) {
    const TRect box{0, 0, width(), height()};
    // Round only when width equals height; 40 by 20 gives an oval.
    if (kind_ == Kind::Circle) {
        canvas.ellipse(box, pen_, brush_);
    } else {
        canvas.rectangle(box, pen_, brush_);
    }
}

}  // namespace platform
