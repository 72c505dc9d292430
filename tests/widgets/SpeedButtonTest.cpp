/*
 * Checks a TSpeedButton by clicking it and by grabbing its picture and looking at the pixels.
 * Glyphs are plain squares of one colour, so counting the pixels of that colour tells which glyph
 * was drawn. For flat buttons a coloured parent is grabbed instead, so that its colour shows
 * wherever the button drew nothing.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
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

// Counts exact matches only, so a glyph that was scaled or blended would miss the full 16 * 16.
int pixelsOf(const QImage& image, const QColor& color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixelColor(x, y) == color ? 1 : 0;
        }
    }
    return count;
}

// The second case has neither caption nor frame and must still take clicks over its whole area.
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

// Both counts are checked in both states, so drawing one glyph over the other or leaving both
// visible would fail.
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

// A flat button gets a frame but no face under the mouse, and one without a caption gets no frame
// even then.
TEST(SpeedButton, FlatButtonsDrawOnlyAFrameAndOnlyWhileHovered) {
    struct Case {
        const char* caption;
        bool flat;
        bool hovered;
        bool frame;
        bool face;
    };
    for (const Case& c :
         {Case{"Start", false, false, true, true}, Case{"Start", true, false, false, false},
          Case{"Start", true, true, true, false}, Case{"", true, true, false, false}}) {
        QWidget picture;
        picture.setAutoFillBackground(true);
        QPalette palette = picture.palette();
        palette.setColor(QPalette::Window, Qt::yellow);
        picture.setPalette(palette);
        picture.resize(105, 22);
        TSpeedButton button(c.caption, &picture);
        button.setFlat(c.flat);
        button.setGeometry(0, 0, 105, 22);
        if (c.hovered) {
            // The hover is made by sending the enter event directly, so the test does not depend
            // on where the real pointer is.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(&button, &enter);
        }

        // The pixel at (0, 0) lies on the frame's corner and (3, 11) just inside the left edge at
        // half height, so the two tell frame and face apart.
        const QImage shown = picture.grab().toImage();
        const QString name =
            QString("'%1' flat %2 hovered %3").arg(c.caption).arg(c.flat).arg(c.hovered);
        EXPECT_EQ(shown.pixelColor(0, 0) != QColor(Qt::yellow), c.frame) << name.toStdString();
        EXPECT_EQ(shown.pixelColor(3, 11) != QColor(Qt::yellow), c.face) << name.toStdString();
    }
}

TEST(SpeedButton, HintIsTheTooltip) {
    TSpeedButton button("Start");
    button.setHint("Starts the run");
    EXPECT_EQ(button.toolTip(), "Starts the run");
}

}  // namespace
