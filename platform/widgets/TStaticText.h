#pragma once

#include <string>

#include "platform/widgets/TControl.h"

namespace platform {

// A line of text in a window of its own.
class TStaticText final : public TControl {
public:
    TStaticText(TForm& form, const std::string& caption);
    ControlKind kind() const override { return ControlKind::StaticText; }

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& caption);
    // Widens it to its caption where the font runs wider than the designed size.
    void widenToCaption();

private:
    std::string caption_;
};

}  // namespace platform
