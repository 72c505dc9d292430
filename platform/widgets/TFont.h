#pragma once

#include <string>

#include "platform/widgets/Colors.h"

namespace platform {

// A face by name, its height in pixels, and its ink.
struct TFont {
    std::string face = "MS Sans Serif";
    int height = 11;
    bool bold = false;
    TColor color = clWindowText;
    bool operator==(const TFont&) const = default;
};

}  // namespace platform
