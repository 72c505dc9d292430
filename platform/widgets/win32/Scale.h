#pragma once

namespace platform::win32 {

// Window pixels (96 dpi) to device pixels at the system's dpi.
struct Scale {
    int dpi = 96;

    int px(int logical) const { return (logical * dpi + 48) / 96; }
    // Back from device pixels, for the mouse.
    int logical(int device) const { return (device * 96 + dpi / 2) / dpi; }
    // Above 1.5x the 2x pictures look sharper than the 1x ones stretched.
    bool useDoublePictures() const { return dpi * 2 > 96 * 3; }
};

}  // namespace platform::win32
