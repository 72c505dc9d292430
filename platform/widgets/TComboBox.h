#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/widgets/Colors.h"
#include "platform/widgets/TControl.h"

namespace platform {

// An editable drop-down list whose OnChange reports each change the operator makes: every
// character typed or deleted, and every choice from the list (the entry's text is in the box by
// then, also when it equals the old text). The program's own changes report nothing. Typed text
// is never completed from the list nor added to it.
class TComboBox final : public TControl {
public:
    explicit TComboBox(TForm& form);
    ControlKind kind() const override { return ControlKind::ComboBox; }

    const std::vector<std::string>& items() const { return items_; }
    int count() const { return int(items_.size()); }
    std::string itemText(int index) const;
    void setItems(const std::vector<std::string>& items);
    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    TColor color() const { return color_; }
    void setColor(TColor color);

    std::function<void()> OnChange;

    // The operator typed or deleted in the box.
    void UserEdit(const std::string& text);
    // The box shows another text, which it put there itself.
    void UserTextChanged(const std::string& text);
    // The operator chose an entry from the list.
    void UserChoose(int index);

private:
    std::vector<std::string> items_;
    std::string text_;
    TColor color_ = clWindow;
};

}  // namespace platform
