/*
 * Draws a one-pixel frame with the shadow colour at top and left, so it looks sunken.
 */
#include "platform/widgets/TBevel.h"

#include "platform/widgets/TCanvas.h"

namespace platform {

TBevel::TBevel(TForm& form) : TGraphicControl(form) {
    createPeer();
}

void TBevel::paint(TCanvas& canvas) {
    drawFrame(canvas, {0, 0, width(), height()}, clBtnShadow, clBtnHighlight);
}

}  // namespace platform
