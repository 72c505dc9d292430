// Loads the window's pictures from this program's resources as zentrova.exe does, at 96, 144
// and 192 dpi, and compares each with the file that zentrova-pictures wrote. Prints every
// difference and exits 1 on any.
//   resource-pictures-check FOLDER
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/ResourcePictures.h"
#include "pictures/BitmapFile.h"

namespace {

// Counts the differences over all scales; main turns any count but 0 into exit code 1.
int failures = 0;

// A file that cannot be opened gives no bytes and is reported as a failure, not skipped. The
// message for a difference shows only sizes and ratios, so if these agree the difference lies
// elsewhere in the picture.
void expectPicture(const platform::TBitmap& loaded, const std::string& file, int dpi) {
    // Binary, because text mode on Windows would change line end bytes inside the picture.
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    const std::optional<platform::TBitmap> written = pictures::ReadBitmapFile(bytes);
    if (!written) {
        std::printf("%s: not readable\n", file.c_str());
        ++failures;
    } else if (loaded != *written) {
        std::printf("at %d dpi the resource is %dx%d at %g, %s is %dx%d at %g\n", dpi, loaded.width,
                    loaded.height, loaded.ratio, file.c_str(), written->width, written->height,
                    written->ratio);
        ++failures;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: resource-pictures-check FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // Above 1.5x the 2x pictures.
    const struct {
        // 144 dpi is 144 / 96 = 1.5, the last scale that still takes the 1x files; 192 dpi is 2.0
        // and takes the 2x ones.
        int dpi;
        const char* ratio;
    } cases[] = {{96, "1x"}, {144, "1x"}, {192, "2x"}};
    for (const auto& c : cases) {
        const app::FormPictures loaded = app::LoadResourcePictures(platform::win32::Scale{c.dpi});
        // Builds the file name from the current case: at 192 dpi "motor-panel-1" becomes
        // FOLDER/motor-panel-1-2x.bmp.
        const auto expect = [&](const platform::TBitmap& picture, const std::string& name) {
            expectPicture(picture, folder + "/" + name + "-" + c.ratio + ".bmp", c.dpi);
        };
        // A glyph stands for two files, the second with "-disabled" before the ratio.
        const auto expectGlyph = [&](const app::Glyph& glyph, const std::string& name) {
            expect(glyph.normal, name);
            expect(glyph.disabled, name + "-disabled");
        };
        expect(loaded.motorPanel1, "motor-panel-1");
        expect(loaded.motorPanel2, "motor-panel-2");
        expectGlyph(loaded.readEeprom, "read-eeprom");
        expectGlyph(loaded.writeEeprom, "write-eeprom");
        expectGlyph(loaded.loadFile, "load-file");
        expectGlyph(loaded.saveFile, "save-file");
    }
    if (failures == 0) {
        std::printf("every picture loads from the resources as written\n");
    }
    return failures == 0 ? 0 : 1;
}
