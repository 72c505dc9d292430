#pragma once

#include <string>

#include "platform/widgets/TControl.h"

namespace platform {

// A transparent text label. Its hint is shown as a tooltip only when hints are on for it. With
// auto-size on, a new caption widens or narrows it from its left edge.
class TLabel final : public TGraphicControl {
public:
    TLabel(TForm& form, const std::string& caption);

    void setCaption(const std::string& caption);
    const std::string& caption() const { return caption_; }

    void setAutoSize(bool on) { autoSize_ = on; }
    bool autoSize() const { return autoSize_; }
    // Widens it to its caption where the font runs wider than the designed size.
    void widenToCaption();

    void paint(TCanvas& canvas) override;

private:
    std::string caption_;
    bool autoSize_ = true;
};

}  // namespace platform
