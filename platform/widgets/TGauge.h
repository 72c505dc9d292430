#pragma once

#include "platform/widgets/Colors.h"
#include "platform/widgets/TControl.h"

namespace platform {

// A horizontal progress bar on white with the percentage centred on it. A new progress repaints
// at once only when the shown percentage changes; a new colour only when it differs and the
// gauge is visible.
class TGauge final : public TGraphicControl {
public:
    explicit TGauge(TForm& form);

    void setRange(int minValue, int maxValue);
    int minValue() const { return min_; }
    int maxValue() const { return max_; }
    void setProgress(int progress);
    int progress() const { return progress_; }
    // (progress - min) * 100 / (max - min), rounded down.
    int percent() const;
    void setForeColor(TColor color);
    TColor foreColor() const { return color_; }

    // How many times it repainted at once, for tests of the repaint rules.
    int immediateRepaints() const { return immediateRepaints_; }

    void paint(TCanvas& canvas) override;

private:
    void repaintNow();
    int min_ = 0;
    int max_ = 100;
    int progress_ = 0;
    TColor color_ = clBlack;
    int immediateRepaints_ = 0;
};

}  // namespace platform
