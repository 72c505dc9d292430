/*
 * Draws progress as a bar with a percentage and repaints at once when the visible result changes.
 * percent() decides whether a new progress needs a repaint and supplies the label, while paint()
 * works out the bar's width separately, in pixels.
 */
#include "platform/widgets/TGauge.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/widgets/TCanvas.h"

namespace platform {

TGauge::TGauge(TForm& form) : TGraphicControl(form) {
    createPeer();
}

void TGauge::setRange(int minValue, int maxValue) {
    min_ = minValue;
    max_ = maxValue;
    tell(Change::Content);
}

void TGauge::setProgress(int progress) {
    // Taken before progress_ changes. With a range of 0 to 1000, going from 501 to 509 stays at 50
    // and repaints nothing, while 510 gives 51 and repaints.
    const int before = percent();
    progress_ = progress;
    if (percent() != before) {
        repaintNow();
    }
}

// Division in C++ cuts towards zero, so a negative result with a remainder is lowered by one. With
// a range of 0 to 8, progress 1 gives 100 / 8 = 12, and progress -1 gives -12, then -13. An empty
// range gives 0. The result is not limited to 0 to 100.
int TGauge::percent() const {
    const std::int64_t span = std::int64_t(max_) - min_;
    if (span == 0) {
        return 0;
    }
    const std::int64_t scaled = (std::int64_t(progress_) - min_) * 100;
    std::int64_t result = scaled / span;
    if (scaled % span != 0 && (scaled < 0) != (span < 0)) {
        --result;
    }
    return int(result);
}

void TGauge::setForeColor(TColor color) {
    const bool changed = color != color_;
    color_ = color;
    if (changed && isVisible()) {
        repaintNow();
    }
}

void TGauge::repaintNow() {
    ++immediateRepaints_;
    repaint();
}

void TGauge::paint(TCanvas& canvas) {
    const TRect whole{0, 0, width(), height()};
    canvas.fillRect(whole, clWhite);
    canvas.rectangle(whole, cl3DDkShadow, clWhite);

    const TRect inside = whole.inset(1, 1, 1, 1);
    const std::int64_t span = std::int64_t(max_) - min_;
    const std::int64_t done = std::int64_t(progress_) - min_;
    // With a range of 0 to 100, progress 25 and an inside width of 200, the bar is 50 wide. The
    // clamp keeps it inside the frame when progress lies outside the range, and an empty or
    // reversed range draws no bar.
    const int barWidth =
        span <= 0 ? 0 : int(std::clamp<std::int64_t>(done * inside.width / span, 0, inside.width));
    const TRect bar{inside.left, inside.top, barWidth, inside.height};
    canvas.fillRect(bar, color_);

    // Two passes so the figures stay readable where the bar runs under them.
    const std::string label = std::to_string(percent()) + '%';
    // Black text goes to the part right of the bar, white text to the bar itself. Both passes use
    // the same box, so the two halves of a figure meet exactly.
    canvas.setClip({bar.left + barWidth, inside.top, inside.width - barWidth, inside.height});
    canvas.text(inside, label, font(), clBlack, TextAlign::Centre);
    canvas.setClip(bar);
    canvas.text(inside, label, font(), clWhite, TextAlign::Centre);
    canvas.clearClip();
}

}  // namespace platform
