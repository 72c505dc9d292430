/*
 * Keeps the list and the box's text as separate values: new items leave the text alone, and the
 * text need not match an entry. Changes by the program or by a choice are told to the peer, while
 * typed text came from the box and is only stored.
 */
#include "platform/widgets/TComboBox.h"

namespace platform {

TComboBox::TComboBox(TForm& form) : TControl(form) {
    createPeer();
}

std::string TComboBox::itemText(int index) const {
    if (index < 0 || index >= count()) {
        return std::string();
    }
    return items_[std::size_t(index)];
}

void TComboBox::setItems(const std::vector<std::string>& items) {
    items_ = items;
    tell(Change::Content);
}

void TComboBox::setText(const std::string& text) {
    text_ = text;
    tell(Change::Content);
}

void TComboBox::setColor(TColor color) {
    color_ = color;
    tell(Change::Content);
}

void TComboBox::UserEdit(const std::string& text) {
    text_ = text;
    if (OnChange) {
        OnChange();
    }
}

void TComboBox::UserTextChanged(const std::string& text) {
    text_ = text;
}

// An index outside 0 to count() - 1 changes nothing and does not reach OnChange.
void TComboBox::UserChoose(int index) {
    if (index < 0 || index >= count()) {
        return;
    }
    text_ = items_[std::size_t(index)];
    tell(Change::Content);
    if (OnChange) {
        OnChange();
    }
}

}  // namespace platform
