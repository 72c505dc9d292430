#pragma once

#include <functional>
#include <string>

#include "platform/widgets/TControl.h"

namespace platform {

// A push button.
class TButton final : public TControl {
public:
    TButton(TForm& form, const std::string& caption);
    ControlKind kind() const override { return ControlKind::Button; }

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& caption);

    std::function<void()> OnClick;
    // Clicks as the operator would; a disabled button ignores it.
    void click();

    void UserClick();

private:
    std::string caption_;
};

}  // namespace platform
