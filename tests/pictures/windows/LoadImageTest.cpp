// The written pictures as a Windows program loads them: LoadImage under Wine, from a file and
// from resources that windres compiled, keeps every pixel and its alpha as the window draws it.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <iomanip>
#include <sstream>

#include "app/Pictures.h"
#include "tests/support/ChildProcess.h"

namespace {

const std::map<std::string, std::string> WineEnvironment{{"WINEPREFIX", ZENTROVA_WINE_PREFIX},
                                                         {"WINEDEBUG", "-all"},
                                                         {"WINEDLLOVERRIDES", "mscoree,mshtml="}};

struct Load {
    const char* what;
    std::vector<std::string> args;  // how the check program loads it
    std::function<QImage()> drawn;
};

// The pixels that tell a loader's faults apart: transparent, opaque and partly transparent
// ones, the corners, and the first that differs from the top left.
std::vector<QPoint> telling(const QImage& image) {
    std::vector<QPoint> points{{0, 0}, {image.width() - 1, image.height() - 1}};
    const std::function<bool(QRgb)> kinds[] = {
        [](QRgb p) { return qAlpha(p) == 0; },
        [](QRgb p) { return qAlpha(p) == 255; },
        [](QRgb p) { return qAlpha(p) > 0 && qAlpha(p) < 255; },
        [&image](QRgb p) { return p != image.pixel(0, 0); },
    };
    for (const auto& kind : kinds) {
        bool found = false;
        for (int y = 0; y < image.height() && !found; ++y) {
            for (int x = 0; x < image.width() && !found; ++x) {
                if (kind(image.pixel(x, y))) {
                    points.emplace_back(x, y);
                    found = true;
                }
            }
        }
    }
    return points;
}

QImage straight(const platform::TBitmap& picture) {
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            image.setPixel(x, y, picture.pixel(x, y));
        }
    }
    return image;
}

struct LoadImage : ::testing::Test {
    // The prefix's server and the system processes that its first program starts hold that
    // program's output open until they end; so they are started here, silent, and linger a
    // little after the last program.
    static void SetUpTestSuite() {
        const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        for (const auto& [program, args] :
             {std::pair<std::string, std::vector<std::string>>{ZENTROVA_WINESERVER, {"-p10"}},
              {ZENTROVA_WINE, {ZENTROVA_PICTURE_LOAD_CHECK}}}) {
            const pid_t pid = Spawn(program, args, WineEnvironment, quiet, quiet);
            ASSERT_GT(pid, 0);
            waitpid(pid, nullptr, 0);
        }
        ::close(quiet);
    }
};

TEST_F(LoadImage, TakesTheWrittenBitmapsAndIconsWithTheirAlpha) {
    const std::string folder = std::string("Z:") + ZENTROVA_RESOURCE_PICTURES + "/";
    // Resource numbers as PictureLoadCheck.rc lists them.
    const Load loads[] = {
        {"motor panel 1 at 1x from its file",
         {"file", folder + "motor-panel-1-1x.bmp"},
         [] { return straight(app::MotorPanelPicture("Brzina motora 1", 1)); }},
        {"read EEPROM glyph at 2x from its file",
         {"file", folder + "read-eeprom-2x.bmp"},
         [] { return straight(app::ReadEepromGlyph(2).normal); }},
        {"motor panel 2 at 2x as a resource",
         {"bitmap", "4"},
         [] { return straight(app::MotorPanelPicture("Brzina motora 2", 2)); }},
        {"disabled read EEPROM glyph at 2x as a resource",
         {"bitmap", "8"},
         [] { return straight(app::ReadEepromGlyph(2).disabled); }},
        {"save file glyph at 1x as a resource",
         {"bitmap", "17"},
         [] { return straight(app::SaveFileGlyph(1).normal); }},
        {"icon at 16", {"icon", "1", "16"}, [] { return straight(app::IconPixmap(16, false)); }},
        {"icon at 48", {"icon", "1", "48"}, [] { return straight(app::IconPixmap(48, false)); }},
        {"icon at 256", {"icon", "1", "256"}, [] { return straight(app::IconPixmap(256, false)); }},
        {"demo icon at 32",
         {"icon", "2", "32"},
         [] { return straight(app::IconPixmap(32, true)); }},
    };
    for (const Load& load : loads) {
        const QImage drawn = load.drawn();
        const std::vector<QPoint> points = telling(drawn);
        std::vector<std::string> args{ZENTROVA_PICTURE_LOAD_CHECK};
        args.insert(args.end(), load.args.begin(), load.args.end());
        std::ostringstream expected;
        expected << drawn.width() << " " << drawn.height() << " 32\n" << std::hex << std::uppercase;
        for (const QPoint& p : points) {
            args.push_back(std::to_string(p.x()));
            args.push_back(std::to_string(p.y()));
            expected << "0x" << std::setw(8) << std::setfill('0') << drawn.pixel(p) << "\n";
        }
        Outcome run = RunProgram(ZENTROVA_WINE, args, WineEnvironment);
        std::erase(run.out, '\r');
        EXPECT_EQ(run.exitCode, 0) << load.what << "\n" << run.out << run.err;
        EXPECT_EQ(run.out, expected.str()) << load.what;
    }
}

}  // namespace
