/*
 * Translates keys and modifiers between the toolkit's types and Qt's. Both directions search one
 * table of named keys first and then map the letters by their distance from A, so a further named
 * key needs only one new entry. A key found in neither way comes out as Key_unknown or None.
 */
#include "platform/widgets/qt/QtKeys.h"

namespace platform::qt {

namespace {

struct KeyPair {
    TKey key;
    Qt::Key qtKey;
};

constexpr KeyPair named[] = {
    {TKey::Up, Qt::Key_Up},         {TKey::Down, Qt::Key_Down},
    {TKey::Left, Qt::Key_Left},     {TKey::Right, Qt::Key_Right},
    {TKey::PageUp, Qt::Key_PageUp}, {TKey::PageDown, Qt::Key_PageDown},
    {TKey::Home, Qt::Key_Home},     {TKey::End, Qt::Key_End},
    {TKey::Enter, Qt::Key_Return},  {TKey::Escape, Qt::Key_Escape},
    {TKey::Tab, Qt::Key_Tab},       {TKey::Backspace, Qt::Key_Backspace},
    {TKey::Space, Qt::Key_Space},   {TKey::F5, Qt::Key_F5},
};

}  // namespace

Qt::Key toQtKey(TKey key) {
    for (const KeyPair& pair : named) {
        if (pair.key == key) {
            return pair.qtKey;
        }
    }
    if (key >= TKey::A && key <= TKey::Z) {
        // Relies on the letters being consecutive in both enums: C is A + 2 on either side.
        return Qt::Key(Qt::Key_A + (int(key) - int(TKey::A)));
    }
    return Qt::Key_unknown;
}

TKey fromQtKey(int key) {
    // The keypad's Enter has its own Qt code. The table pairs Enter with Key_Return alone, so the
    // way back gives Key_Return.
    if (key == Qt::Key_Enter) {
        return TKey::Enter;
    }
    for (const KeyPair& pair : named) {
        if (pair.qtKey == key) {
            return pair.key;
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return TKey(int(TKey::A) + (key - Qt::Key_A));
    }
    return TKey::None;
}

TShiftState fromQtModifiers(Qt::KeyboardModifiers modifiers) {
    return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier)};
}

}  // namespace platform::qt
