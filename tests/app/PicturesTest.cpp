/*
 * Checks the drawn pictures by size and by pixel: the motor panel, the four button glyphs and the
 * application icon. The app functions draw them, the tests turn them into a QPixmap or QImage and
 * then measure or sample them at chosen points instead of comparing them with stored images. The
 * glyph tests walk the shared kGlyphs table, so a row added there is covered by all of them.
 * QPixmap needs a QGuiApplication, which must exist before the tests run.
 */
#include "app/Pictures.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <functional>

#include "app/AppIcons.h"
#include "platform/widgets/qt/QtBitmap.h"

namespace {

using platform::qt::toQPixmap;

struct NamedGlyph {
    const char* name;
    // Takes the ratio explicitly on each call: std::function does not carry over a default
    // argument of the function it holds.
    std::function<app::Glyph(double ratio)> make;
};

const NamedGlyph kGlyphs[] = {
    {"read EEPROM", app::ReadEepromGlyph},
    {"write EEPROM", app::WriteEepromGlyph},
    {"load file", app::LoadFileGlyph},
    {"save file", app::SaveFileGlyph},
};

QRgb windowColour() {
    return QGuiApplication::palette().color(QPalette::Window).rgb();
}

// QRect's right() and bottom() name the last pixel inside the area, hence the inclusive loops. An
// empty area gives false. The area must lie within the image, and alpha takes part in the
// comparison.
bool anyPixelDiffersFrom(const QImage& image, const QRect& area, QRgb colour) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != colour) {
                return true;
            }
        }
    }
    return false;
}

TEST(Pictures, AtPixelRatioTwoEveryPictureHasTwiceThePixelsAndTheSameWindowSize) {
    const QPixmap panel = toQPixmap(app::MotorPanelPicture("Brzina motora 1", 2.0));
    // The panel is 133 by 245 units, so ratio 2 gives 266 by 490 pixels while the
    // device-independent size stays put.
    EXPECT_EQ(panel.size(), QSize(266, 490));
    EXPECT_EQ(panel.deviceIndependentSize(), QSizeF(133, 245));
    // Drawn at that ratio, not a 1x picture enlarged: the title's strokes are finer than 2 pixels.
    const QImage sharp = panel.toImage();
    const QImage enlarged = toQPixmap(app::MotorPanelPicture("Brzina motora 1", 1.0))
                                .toImage()
                                .scaled(266, 490, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Both sides are brought to one format because QImage also compares formats, and a mere format
    // difference would let this check pass.
    EXPECT_NE(sharp.convertToFormat(QImage::Format_RGB32),
              enlarged.convertToFormat(QImage::Format_RGB32));

    for (const NamedGlyph& g : kGlyphs) {
        const app::Glyph glyph = g.make(2.0);
        EXPECT_EQ(toQPixmap(glyph.normal).size(), QSize(32, 32)) << g.name;
        EXPECT_EQ(toQPixmap(glyph.disabled).size(), QSize(32, 32)) << g.name;
        EXPECT_EQ(toQPixmap(glyph.normal).deviceIndependentSize(), QSizeF(16, 16)) << g.name;
        EXPECT_EQ(toQPixmap(glyph.disabled).deviceIndependentSize(), QSizeF(16, 16)) << g.name;
    }
}

TEST(Pictures, EveryPictureHasItsSizeAtPixelRatioOne) {
    const QPixmap panel = toQPixmap(app::MotorPanelPicture("Brzina motora 1"));
    EXPECT_EQ(panel.size(), QSize(133, 245));
    EXPECT_EQ(panel.devicePixelRatio(), 1.0);

    for (const NamedGlyph& g : kGlyphs) {
        const app::Glyph glyph = g.make(1.0);
        EXPECT_EQ(toQPixmap(glyph.normal).size(), QSize(16, 16)) << g.name;
        EXPECT_EQ(toQPixmap(glyph.disabled).size(), QSize(16, 16)) << g.name;
        EXPECT_EQ(toQPixmap(glyph.normal).devicePixelRatio(), 1.0) << g.name;
    }

    const QIcon icon = app::ApplicationIcon();
    // The lists are compared in order, so the sizes must come back smallest first with no others
    // among them.
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
}

TEST(Pictures, DisabledGlyphIsAGreyEmbossOfTheNormalOne) {
    for (const NamedGlyph& g : kGlyphs) {
        const app::Glyph glyph = g.make(1.0);
        const QImage normal = platform::qt::toQImage(glyph.normal);
        const QImage disabled = platform::qt::toQImage(glyph.disabled);
        EXPECT_NE(normal, disabled) << g.name;

        bool hasShape = false;
        bool hasHighlight = false;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const QRgb pixel = disabled.pixel(x, y);
                if (qAlpha(pixel) == 0) {
                    continue;
                }
                // Neighbouring channels may differ by one step: 120, 121, 120 passes as grey, 120,
                // 122, 120 does not.
                ASSERT_LE(std::abs(qRed(pixel) - qGreen(pixel)), 1)
                    << g.name << " at " << x << "," << y;
                ASSERT_LE(std::abs(qGreen(pixel) - qBlue(pixel)), 1)
                    << g.name << " at " << x << "," << y;
                // The emboss needs a dark part, opaque with a grey value below 0x90 (144), and an
                // opaque pure white part. Half-transparent pixels count for neither.
                hasShape = hasShape || (qAlpha(pixel) == 255 && qGray(pixel) < 0x90);
                hasHighlight = hasHighlight || (qAlpha(pixel) == 255 && qGray(pixel) == 255);
            }
        }
        EXPECT_TRUE(hasShape) << g.name;
        EXPECT_TRUE(hasHighlight) << g.name;
    }
}

TEST(Pictures, MotorPanelLeavesTheSliderColumnToTheSlider) {
    const QImage one = platform::qt::toQImage(app::MotorPanelPicture("Brzina motora 1"));
    const QImage two = platform::qt::toQImage(app::MotorPanelPicture("Brzina motora 2"));

    // Both corners belong to the rectangle, so 46 by 146 pixels must keep the plain window colour.
    EXPECT_FALSE(anyPixelDiffersFrom(one, QRect(QPoint(16, 30), QPoint(61, 175)), windowColour()));
    // The turn arrows lie under their click areas and the title tells the motors apart.
    EXPECT_TRUE(anyPixelDiffersFrom(one, QRect(QPoint(81, 44), QPoint(123, 86)), windowColour()));
    EXPECT_TRUE(anyPixelDiffersFrom(one, QRect(QPoint(79, 124), QPoint(121, 166)), windowColour()));
    EXPECT_NE(one, two);
}

TEST(Pictures, ApplicationIconIsDrawnAtEverySize) {
    const QIcon icon = app::ApplicationIcon();
    for (int size : {16, 32, 48}) {
        const QImage image = icon.pixmap(size).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        // An opaque centre and a transparent corner rule out both a blank pixmap and a filled
        // square.
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << size;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
    }
}

TEST(Pictures, TheDemosIconIsTheProgramsWithItsMarkAtEveryThemeSize) {
    for (int size : {16, 48, 256}) {
        const QImage plain = platform::qt::toQImage(app::IconPixmap(size, false));
        const QImage demo = platform::qt::toQImage(app::IconPixmap(size, true));
        ASSERT_EQ(plain.size(), QSize(size, size));
        ASSERT_EQ(demo.size(), QSize(size, size));
        // The same up to the corner that carries the mark.
        EXPECT_EQ(plain.pixel(size / 4, size / 4), demo.pixel(size / 4, size / 4)) << size;
        // For size 48 the copy starts at 32 and is 16 wide. For 16, integer division gives start
        // 10 and width 5, which leaves out the last row and column.
        EXPECT_NE(plain.copy(size * 2 / 3, size * 2 / 3, size / 3, size / 3),
                  demo.copy(size * 2 / 3, size * 2 / 3, size / 3, size / 3))
            << size;
    }
    EXPECT_FALSE(app::DemoIcon().isNull());
}

}  // namespace
