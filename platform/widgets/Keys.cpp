/*
 * Builds a shortcut's display text by putting its modifiers in front of the key's own name.
 */
#include "platform/widgets/Keys.h"

namespace platform {

namespace {

std::string keyName(TKey key) {
    switch (key) {
        case TKey::None:
            return "";
        case TKey::Up:
            return "Up";
        case TKey::Down:
            return "Down";
        case TKey::Left:
            return "Left";
        case TKey::Right:
            return "Right";
        case TKey::PageUp:
            return "PgUp";
        case TKey::PageDown:
            return "PgDown";
        case TKey::Home:
            return "Home";
        case TKey::End:
            return "End";
        case TKey::Enter:
            return "Return";
        case TKey::Escape:
            return "Esc";
        case TKey::Tab:
            return "Tab";
        case TKey::Backspace:
            return "Backspace";
        case TKey::Space:
            return "Space";
        case TKey::F5:
            return "F5";
        default:
            // Relies on TKey listing the letters in order from A: O is 14 places after A, and 'A'
            // + 14 is 'O'. A new key that is not a letter needs its own case above, or it comes
            // out as a wrong character.
            return std::string(1, char('A' + (int(key) - int(TKey::A))));
    }
}

}  // namespace

std::string ShortCutToText(TShortCut shortcut) {
    std::string text;
    // Ctrl goes before Shift, so both with O give "Ctrl+Shift+O".
    if (shortcut.shift.ctrl) {
        text += "Ctrl+";
    }
    if (shortcut.shift.shift) {
        text += "Shift+";
    }
    return text + keyName(shortcut.key);
}

}  // namespace platform
