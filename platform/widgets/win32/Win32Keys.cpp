/*
 * Translates between Win32 key input and the controls' own key types: a table lookup for named
 * keys, arithmetic for letters.
 */
#include "platform/widgets/win32/Win32Keys.h"

namespace platform::win32 {

namespace {

struct KeyPair {
    TKey key;
    WPARAM virtualKey;
};

constexpr KeyPair named[] = {
    {TKey::Up, VK_UP},         {TKey::Down, VK_DOWN},    {TKey::Left, VK_LEFT},
    {TKey::Right, VK_RIGHT},   {TKey::PageUp, VK_PRIOR}, {TKey::PageDown, VK_NEXT},
    {TKey::Home, VK_HOME},     {TKey::End, VK_END},      {TKey::Enter, VK_RETURN},
    {TKey::Escape, VK_ESCAPE}, {TKey::Tab, VK_TAB},      {TKey::Backspace, VK_BACK},
    {TKey::Space, VK_SPACE},   {TKey::F5, VK_F5},
};

}  // namespace

TKey FromVirtualKey(WPARAM key) {
    for (const KeyPair& pair : named) {
        if (pair.virtualKey == key) {
            return pair.key;
        }
    }
    // Virtual-key codes of letters equal their uppercase ASCII codes, so 'C' gives TKey::A + 2;
    // this needs TKey's letters to be consecutive from A.
    if (key >= 'A' && key <= 'Z') {
        return TKey(int(TKey::A) + int(key - 'A'));
    }
    return TKey::None;
}

TShiftState HeldShiftState() {
    // GetKeyState sets the high bit while a key is down, which makes its SHORT negative.
    return {::GetKeyState(VK_SHIFT) < 0, ::GetKeyState(VK_CONTROL) < 0};
}

}  // namespace platform::win32
