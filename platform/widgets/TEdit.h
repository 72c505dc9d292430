#pragma once

#include <functional>
#include <string>

#include "platform/widgets/TControl.h"

namespace platform {

// A one-line edit box. OnKeyPress sees each ASCII character the operator types before the box
// takes it, Enter as a carriage return; a held Enter's repeats and any other character reach the
// box only.
class TEdit final : public TControl {
public:
    TEdit(TForm& form, const std::string& text);
    ControlKind kind() const override { return ControlKind::Edit; }

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    int maxLength() const { return maxLength_; }
    // 0 for no limit.
    void setMaxLength(int length);

    std::function<void(char key)> OnKeyPress;

    // A character the operator typed, as the peer reports it before the box takes it.
    void UserKeyPress(char32_t key, bool autoRepeat);
    // The text as the operator has edited it.
    void UserTextChanged(const std::string& text);

private:
    std::string text_;
    int maxLength_ = 0;
};

}  // namespace platform
