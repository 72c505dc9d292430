#include "platform/widgets/TEdit.h"

namespace platform {

namespace {

constexpr char Enter = '\r';

}  // namespace

TEdit::TEdit(TForm& form, const std::string& text) : TControl(form), text_(text) {
    createPeer();
}

void TEdit::setText(const std::string& text) {
    text_ = text;
    tell(Change::Content);
}

void TEdit::setMaxLength(int length) {
    maxLength_ = length;
    tell(Change::Content);
}

void TEdit::UserKeyPress(char key, bool autoRepeat) {
    // A held Enter would send the frame over and over.
    if (key == Enter && autoRepeat) {
        return;
    }
    if (OnKeyPress) {
        OnKeyPress(key);
    }
}

void TEdit::UserTextChanged(const std::string& text) {
    text_ = text;
}

}  // namespace platform
