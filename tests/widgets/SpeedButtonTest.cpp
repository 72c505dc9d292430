#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "platform/widgets/TSpeedButton.h"

using platform::TSpeedButton;

namespace {

QPixmap filled(const QColor& color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return pixmap;
}

int pixelsOf(const QImage& image, const QColor& color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixelColor(x, y) == color ? 1 : 0;
        }
    }
    return count;
}

TEST(SpeedButton, ClickEmitsClickedWithoutTakingTheFocus) {
    struct Case {
        const char* caption;
        bool flat;
    };
    for (const Case& c : {Case{"Start", false}, Case{"", true}}) {
        QWidget window;
        TSpeedButton button(c.caption, &window);
        button.setFlat(c.flat);
        button.setGeometry(0, 0, 105, 22);
        window.show();
        QSignalSpy clicks(&button, &QAbstractButton::clicked);

        QTest::mouseClick(&button, Qt::LeftButton);

        EXPECT_EQ(clicks.count(), 1) << "caption '" << c.caption << "'";
        EXPECT_FALSE(button.hasFocus());
    }
}

TEST(SpeedButton, DrawsTheDisabledGlyphWhileDisabled) {
    const QColor normal(Qt::red);
    const QColor greyed(Qt::darkGray);
    TSpeedButton button("Start");
    button.resize(105, 22);
    button.setGlyph(filled(normal), filled(greyed));

    const QImage enabled = button.grab().toImage();
    EXPECT_EQ(pixelsOf(enabled, normal), 16 * 16);
    EXPECT_EQ(pixelsOf(enabled, greyed), 0);

    button.setEnabled(false);
    const QImage disabled = button.grab().toImage();
    EXPECT_EQ(button.currentGlyph().toImage(), filled(greyed).toImage());
    EXPECT_EQ(pixelsOf(disabled, normal), 0);
    EXPECT_EQ(pixelsOf(disabled, greyed), 16 * 16);
}

TEST(SpeedButton, HintIsTheTooltip) {
    TSpeedButton button("Start");
    button.setHint("Starts the run");
    EXPECT_EQ(button.toolTip(), "Starts the run");
}

}  // namespace
