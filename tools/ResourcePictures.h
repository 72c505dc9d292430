#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct PictureFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// The window's pictures for the Windows resources, drawn by the window's own code: each motor
// panel and each glyph (normal and disabled) at 1x and 2x as .bmp, and the two icons as .ico.
// Names: motor-panel-<n>-<r>x.bmp, <glyph>[-disabled]-<r>x.bmp, zentrova.ico, zentrova-demo.ico.
std::vector<PictureFile> ResourcePictureFiles();

}  // namespace tools
