/*
 * Grabs shapes, a label and a bevel into images and compares single pixels to see what each paints
 * and what it leaves alone. The shapes are grabbed by themselves, the other two through a yellow
 * parent window, where a pixel still yellow was not painted.
 */
#include <gtest/gtest.h>

#include "platform/widgets/TBevel.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TShape.h"

using platform::TShape;

namespace {

TEST(Shape, FillsInsideItsOutline) {
    for (const TShape::Kind kind : {TShape::Kind::Rectangle, TShape::Kind::Circle}) {
        TShape shape(kind);
        shape.resize(kind == TShape::Kind::Circle ? QSize(9, 9) : QSize(65, 17));
        shape.setBrushColor(platform::clGreen);
        shape.setPenColor(platform::clRed);
        const QImage image = shape.grab().toImage();
        EXPECT_EQ(image.pixelColor(shape.rect().center()), platform::toQColor(platform::clGreen));
        // A rectangle's outline reaches the corner pixel, a circle's does not, so red at (0, 0) is
        // expected for the rectangle only.
        const bool cornerIsOutline = image.pixelColor(0, 0) == platform::toQColor(platform::clRed);
        EXPECT_EQ(cornerIsOutline, kind == TShape::Kind::Rectangle);
    }
}

// A yellow window to show what a widget leaves unpainted.
class YellowWindow : public testing::Test {
protected:
    void SetUp() override {
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Qt::yellow);
        window.setPalette(palette);
        window.resize(60, 40);
    }
    QWidget window;
};

TEST_F(YellowWindow, LabelPaintsOnlyItsText) {
    platform::TLabel label("Hi", &window);
    label.setGeometry(0, 0, 60, 40);
    const QImage image = window.grab().toImage();
    EXPECT_EQ(image.pixelColor(59, 39), QColor(Qt::yellow));
    EXPECT_EQ(image.pixelColor(0, 39), QColor(Qt::yellow));
}

TEST_F(YellowWindow, BevelLetsClicksThroughAndDrawsOnlyItsFrame) {
    platform::TBevel bevel(&window);
    bevel.setGeometry(10, 10, 40, 20);
    window.show();

    // Finding no child over the bevel's middle means the mouse goes to the window.
    EXPECT_EQ(window.childAt(30, 20), nullptr);
    const QImage image = window.grab().toImage();
    EXPECT_EQ(image.pixelColor(30, 20), QColor(Qt::yellow));
    EXPECT_NE(image.pixelColor(10, 10), QColor(Qt::yellow));
    // A 40x20 bevel at (10, 10) ends at pixel (49, 29).
    EXPECT_NE(image.pixelColor(49, 29), QColor(Qt::yellow));
}

}  // namespace
