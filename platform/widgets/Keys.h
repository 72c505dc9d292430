#pragma once

#include <string>

namespace platform {

// The keys the controls and the shortcuts act on.
enum class TKey {
    None,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Home,
    End,
    Enter,
    Escape,
    Tab,
    Backspace,
    Space,
    F5,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
};

struct TShiftState {
    bool shift = false;
    bool ctrl = false;
    bool operator==(const TShiftState&) const = default;
};

inline constexpr TShiftState ssNone{};
inline constexpr TShiftState ssShift{true, false};
inline constexpr TShiftState ssCtrl{false, true};

struct TShortCut {
    TKey key = TKey::None;
    TShiftState shift;
    bool operator==(const TShortCut&) const = default;
};

// How a key is named to the operator: "F5", "Ctrl+O", "Esc".
std::string ShortCutToText(TShortCut shortcut);

}  // namespace platform
