/*
 * Maps a TColor to a QColor in one switch: the system colours listed are looked up in the palette,
 * and any other value is unpacked into its red, green and blue bytes.
 */
#include "platform/widgets/qt/QtColors.h"

namespace platform::qt {

QColor toQColor(TColor color, const QPalette& palette) {
    switch (color) {
        case clWindow:
            return palette.color(QPalette::Base);
        case clWindowText:
            return palette.color(QPalette::WindowText);
        case clHighlight:
            // Active is named outright so that the result does not depend on the palette's current
            // colour group, as it does for roles asked for without one.
            return palette.color(QPalette::Active, QPalette::Highlight);
        case clHighlightText:
            return palette.color(QPalette::Active, QPalette::HighlightedText);
        case clBtnFace:
            return palette.color(QPalette::Button);
        case clBtnShadow:
            return palette.color(QPalette::Dark);
        case clGrayText:
            return palette.color(QPalette::Disabled, QPalette::ButtonText);
        case clBtnText:
            return palette.color(QPalette::Active, QPalette::ButtonText);
        case clBtnHighlight:
            return palette.color(QPalette::Light);
        case cl3DDkShadow:
            return palette.color(QPalette::Shadow);
        case cl3DLight:
            return palette.color(QPalette::Midlight);
        case clGridLine:
            // Divides the brightness by 1.15, so a value of 230 becomes 200.
            return palette.color(QPalette::Midlight).darker(115);
        default:
            // Red is the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
            return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
    }
}

}  // namespace platform::qt
