/*
 * Builds the resource pictures in memory and leaves writing them to the caller. Tables of glyphs,
 * ratios and icon sizes drive the loops, and two helpers turn drawn bitmaps into named file bytes.
 * One call gives 22 files: ten .bmp at each of the two ratios, then two .ico.
 */
#include "tools/ResourcePictures.h"

#include "app/Pictures.h"
#include "pictures/BitmapFile.h"
#include "pictures/IconFile.h"

namespace tools {

namespace {

struct NamedGlyph {
    const char* name;
    app::Glyph (*draw)(double ratio);
};

constexpr NamedGlyph kGlyphs[] = {
    {"read-eeprom", app::ReadEepromGlyph},
    {"write-eeprom", app::WriteEepromGlyph},
    {"load-file", app::LoadFileGlyph},
    {"save-file", app::SaveFileGlyph},
};

constexpr int kRatios[] = {1, 2};
// Windows' small and large icons at 100 % and 150 % scale, and the shell's largest view.
constexpr int kIconSizes[] = {16, 24, 32, 48, 256};

// The glyph load-file at ratio 2 becomes load-file-2x.bmp; the ratio in the name keeps the two
// scales of a picture apart.
PictureFile bitmapFile(const std::string& name, int ratio, const platform::TBitmap& picture) {
    return {name + "-" + std::to_string(ratio) + "x.bmp", pictures::BitmapFileBytes(picture)};
}

// All five sizes go into one .ico, collected in the order of kIconSizes.
PictureFile iconFile(const std::string& name, bool demo) {
    std::vector<platform::TBitmap> sizes;
    for (int size : kIconSizes) {
        sizes.push_back(app::IconPixmap(size, demo));
    }
    return {name + ".ico", pictures::IconFileBytes(sizes)};
}

}  // namespace

std::vector<PictureFile> ResourcePictureFiles() {
    std::vector<PictureFile> files;
    for (int ratio : kRatios) {
        for (int motor : {1, 2}) {
            files.push_back(bitmapFile(
                "motor-panel-" + std::to_string(motor), ratio,
                app::MotorPanelPicture("Brzina motora " + std::to_string(motor), ratio)));
        }
        for (const NamedGlyph& glyph : kGlyphs) {
            // One draw gives both states, so the normal and disabled files come from the same
            // call.
            const app::Glyph drawn = glyph.draw(ratio);
            files.push_back(bitmapFile(glyph.name, ratio, drawn.normal));
            files.push_back(
                bitmapFile(std::string(glyph.name) + "-disabled", ratio, drawn.disabled));
        }
    }
    files.push_back(iconFile("zentrova", false));
    files.push_back(iconFile("zentrova-demo", true));
    return files;
}

}  // namespace tools
