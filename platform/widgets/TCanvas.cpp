/*
 * Builds a frame from four lines. The bottom and right ones come last, so on a pixel that two
 * lines share the bottomRight colour stays.
 */
#include "platform/widgets/TCanvas.h"

namespace platform {

void drawFrame(TCanvas& canvas, const TRect& box, TColor topLeft, TColor bottomRight) {
    const TPoint tl{box.left, box.top};
    const TPoint tr{box.right(), box.top};
    const TPoint bl{box.left, box.bottom()};
    const TPoint br{box.right(), box.bottom()};
    canvas.line(tl, tr, topLeft);
    canvas.line(tl, bl, topLeft);
    canvas.line(bl, br, bottomRight);
    canvas.line(tr, br, bottomRight);
}

}  // namespace platform
