/*
 * Checks the picture files that the ZENTROVA_PICTURES program writes against the same pictures
 * drawn in this process. The tests run the program anew, and those that look at files stop unless
 * it exits with 0. The name and bitmap tests share drawnBitmaps() as their list of what to expect.
 * The icon test takes the .ico bytes apart by hand and then has Qt read the same bytes, so a
 * mistake in the test's own parsing does not pass unnoticed.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <filesystem>

#include "app/Pictures.h"
#include "pictures/BitmapFile.h"
#include "pictures/LittleEndian.h"
#include "tests/pictures/WrittenPictures.h"

namespace {

// A bitmap as drawn here, with the name its written file must carry.
struct DrawnBitmap {
    std::string file;
    platform::TBitmap picture;
};

// One ratio gives 2 panels and 4 glyphs in two states, so 10 bitmaps, and both ratios give 20. A
// picture added to the program needs an entry here, or the name test fails on the extra file.
std::vector<DrawnBitmap> drawnBitmaps() {
    std::vector<DrawnBitmap> all;
    for (int ratio : {1, 2}) {
        // The suffix comes last, after any "-disabled", as in "read-eeprom-disabled-2x.bmp".
        const std::string r = "-" + std::to_string(ratio) + "x.bmp";
        all.push_back({"motor-panel-1" + r, app::MotorPanelPicture("Brzina motora 1", ratio)});
        all.push_back({"motor-panel-2" + r, app::MotorPanelPicture("Brzina motora 2", ratio)});
        const std::pair<std::string, app::Glyph> glyphs[] = {
            {"read-eeprom", app::ReadEepromGlyph(ratio)},
            {"write-eeprom", app::WriteEepromGlyph(ratio)},
            {"load-file", app::LoadFileGlyph(ratio)},
            {"save-file", app::SaveFileGlyph(ratio)},
        };
        for (const auto& [name, glyph] : glyphs) {
            all.push_back({name + r, glyph.normal});
            all.push_back({name + "-disabled" + r, glyph.disabled});
        }
    }
    return all;
}

// In the order of the icon file's directory: the icon test uses one index for this array, the
// directory entries and Qt's image numbers.
const int kIconSizes[] = {16, 24, 32, 48, 256};

TEST(ResourcePictures, TheToolWritesEveryPictureUnderItsResourceName) {
    const WrittenPictures written;
    ASSERT_EQ(written.run.exitCode, 0) << written.run.err;

    std::vector<std::string> expected{"zentrova.ico", "zentrova-demo.ico"};
    for (const DrawnBitmap& drawn : drawnBitmaps()) {
        expected.push_back(drawn.file);
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(written.dir.file("pictures"))) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no particular order, so both lists are sorted. Comparing them whole
    // finds surplus files as well as absent ones.
    std::sort(expected.begin(), expected.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
}

TEST(ResourcePictures, EveryBitmapReadsBackAsTheWindowDrawsIt) {
    const WrittenPictures written;
    ASSERT_EQ(written.run.exitCode, 0) << written.run.err;
    for (const DrawnBitmap& drawn : drawnBitmaps()) {
        const std::vector<std::uint8_t> bytes = written.bytes(drawn.file);
        const std::optional<platform::TBitmap> read = pictures::ReadBitmapFile(bytes);
        // Fatal, because the lines below dereference the result.
        ASSERT_TRUE(read.has_value()) << drawn.file;
        EXPECT_EQ(read->ratio, drawn.picture.ratio) << drawn.file;
        EXPECT_TRUE(SamePixels(ImageOf(drawn.picture), ImageOf(*read))) << drawn.file;
        // A reader that is not ours takes the header and the alpha the same way.
        const QImage qtRead = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
        EXPECT_TRUE(SamePixels(ImageOf(drawn.picture), qtRead)) << drawn.file << " read by Qt";
    }
}

TEST(ResourcePictures, EachIconHoldsTheIconAsDrawnAtEverySize) {
    using pictures::GetI32;
    using pictures::GetU16;
    using pictures::GetU32;
    const WrittenPictures written;
    ASSERT_EQ(written.run.exitCode, 0) << written.run.err;
    for (const auto& [file, demo] :
         {std::pair{"zentrova.ico", false}, {"zentrova-demo.ico", true}}) {
        const std::vector<std::uint8_t> bytes = written.bytes(file);
        // A 6-byte header and five 16-byte entries, 86 bytes in all, must be there before the loop
        // reads them.
        ASSERT_GE(bytes.size(), 6u + 5 * 16) << file;
        ASSERT_EQ(GetU16(bytes, 4), 5) << file;
        for (std::size_t i = 0; i < 5; ++i) {
            const int size = kIconSizes[i];
            const std::size_t entry = 6 + 16 * i;
            // The width has a single byte in the directory, so 256 is stored as 0, which is 256 %
            // 256.
            EXPECT_EQ(bytes[entry], size % 256) << file << " " << size;
            const std::size_t at = GetU32(bytes, entry + 12);
            const std::size_t length = GetU32(bytes, entry + 8);
            // Keeps the reads below inside the file, together with the check of the length against
            // the pixel data.
            ASSERT_LE(at + length, bytes.size()) << file << " " << size;
            ASSERT_EQ(GetI32(bytes, at + 4), size) << file;
            // The header in an icon counts the rows of the colour picture and of the mask
            // together: 32 for the icon of 16.
            ASSERT_EQ(GetI32(bytes, at + 8), 2 * size) << file;
            // A 40-byte header and 4 bytes a pixel, 1064 bytes at size 16. The mask follows, so
            // the length may be greater.
            ASSERT_GE(length, 40u + static_cast<std::size_t>(size * size * 4)) << file;

            platform::TBitmap read{size, size, 1.0, {}};
            read.pixels.resize(static_cast<std::size_t>(size * size));
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    // Rows are stored bottom up. At size 16 the top row, y = 0, is stored row 15
                    // and starts 40 + 15 * 16 * 4 = 1000 bytes into the image.
                    read.pixels[static_cast<std::size_t>(y * size + x)] = GetU32(
                        bytes, at + 40 + static_cast<std::size_t>(((size - 1 - y) * size + x) * 4));
                }
            }
            const QImage drawn = ImageOf(app::IconPixmap(size, demo));
            EXPECT_TRUE(SamePixels(drawn, ImageOf(read))) << file << " " << size;
        }

        QByteArray data(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<qsizetype>(bytes.size()));
        // The buffer reads from data without copying it, so data has to outlive the reader.
        QBuffer buffer(&data);
        QImageReader reader(&buffer, "ico");
        ASSERT_EQ(reader.imageCount(), 5) << file << " read by Qt";
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(reader.jumpToImage(i)) << file;
            EXPECT_TRUE(SamePixels(ImageOf(app::IconPixmap(kIconSizes[i], demo)), reader.read()))
                << file << " " << kIconSizes[i] << " read by Qt";
        }
    }
}

TEST(ResourcePictures, AFolderTheToolCannotMakeFailsWithTheReason) {
    // Asks for a folder below the path ReadOnlyFile, and expects exit code 1 with the reason on
    // the error stream.
    const Outcome run = RunProgram(ZENTROVA_PICTURES, {std::string(ReadOnlyFile) + "/pictures"},
                                   {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot make"), std::string::npos) << run.err;
}

}  // namespace
