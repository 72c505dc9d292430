#pragma once

#include <string>
#include <vector>

#include "platform/widgets/Colors.h"
#include "platform/widgets/TControl.h"

namespace platform {

// A status bar of text panels, left to right; the last panel takes the rest of the width.
class TStatusBar final : public TControl {
public:
    explicit TStatusBar(TForm& form);
    ControlKind kind() const override { return ControlKind::StatusBar; }

    void setPanelWidths(const std::vector<int>& widths);
    int panelCount() const { return int(widths_.size()); }
    int panelWidth(int index) const { return widths_.at(std::size_t(index)); }
    void setPanelText(int index, const std::string& text);
    std::string panelText(int index) const;
    // Where a panel lies in the bar; the last one reaches the right edge.
    TRect panelRect(int index) const;

    void setColor(TColor color);
    TColor color() const { return color_; }

    void paint(TCanvas& canvas) override;

private:
    std::vector<int> widths_;
    std::vector<std::string> texts_;
    TColor color_ = clSilver;
};

}  // namespace platform
