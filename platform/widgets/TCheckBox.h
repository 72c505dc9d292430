#pragma once

#include <functional>
#include <string>

#include "platform/widgets/TControl.h"

namespace platform {

// A check box whose OnClick reports each toggle by the operator, with the box already showing
// the new state. The program's own setChecked() reports nothing.
class TCheckBox final : public TControl {
public:
    TCheckBox(TForm& form, const std::string& caption);
    ControlKind kind() const override { return ControlKind::CheckBox; }

    const std::string& caption() const { return caption_; }
    bool isChecked() const { return checked_; }
    void setChecked(bool checked);

    std::function<void()> OnClick;

    // The operator toggled it to `checked`.
    void UserToggle(bool checked);

private:
    std::string caption_;
    bool checked_ = false;
};

}  // namespace platform
