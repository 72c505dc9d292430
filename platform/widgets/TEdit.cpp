#include "platform/widgets/TEdit.h"

namespace platform {

namespace {

constexpr char32_t Enter = U'\r';
constexpr char32_t FirstBeyondAscii = 0x80;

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

void TEdit::UserKeyPress(char32_t key, bool autoRepeat) {
    // The handlers take a single byte; a held Enter would send the frame over and over.
    if (key >= FirstBeyondAscii || (key == Enter && autoRepeat)) {
        return;
    }
    if (OnKeyPress) {
        OnKeyPress(char(key));
    }
}

void TEdit::UserTextChanged(const std::string& text) {
    text_ = text;
}

}  // namespace platform
