/*
 * Draws a caption in the label's font and fits the label to it on request. Measuring happens in
 * setCaption() and widenToCaption() only, so neither the constructor nor a font change resizes it.
 */
#include "platform/widgets/TLabel.h"

#include "platform/widgets/TCanvas.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/Toolkit.h"

namespace platform {

TLabel::TLabel(TForm& form, const std::string& caption) : TGraphicControl(form), caption_(caption) {
    createPeer();
}

void TLabel::setCaption(const std::string& caption) {
    caption_ = caption;
    tell(Change::Content);
    if (autoSize_) {
        const TextMetrics& metrics = form().toolkit().metrics();
        resize(metrics.textWidth(font(), caption), metrics.textHeight(font()));
    }
}

void TLabel::widenToCaption() {
    const int needed = form().toolkit().metrics().textWidth(font(), caption_);
    // Only ever grows: a width of 60 becomes 72 for a caption of 72, but stays 60 for one of 50.
    if (needed > width()) {
        resize(needed, height());
    }
}

void TLabel::paint(TCanvas& canvas) {
    canvas.text({0, 0, width(), height()}, caption_, font(), font().color, TextAlign::LeftTop);
}

}  // namespace platform
