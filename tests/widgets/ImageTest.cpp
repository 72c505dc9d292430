/*
 * Checks which mouse actions make an image emit clicked and where it paints its picture, on a
 * shown 40x30 widget with a spy on the signal.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "platform/widgets/TImage.h"

using platform::TImage;

namespace {

class ShownImage : public testing::Test {
protected:
    void SetUp() override {
        image.resize(40, 30);
        image.show();
    }
    TImage image;
    QSignalSpy clicks{&image, &TImage::clicked};
};

TEST_F(ShownImage, LeftClickInsideEmitsClicked) {
    // (39, 29) is the last pixel inside a 40x30 widget.
    QTest::mouseClick(&image, Qt::LeftButton, {}, QPoint(39, 29));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(ShownImage, OtherButtonsAndReleasesOutsideDoNotClick) {
    QTest::mouseClick(&image, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mousePress(&image, Qt::LeftButton, {}, QPoint(5, 5));
    // x = 40 is one past the right edge, so the release falls outside although the press was
    // inside.
    QTest::mouseRelease(&image, Qt::LeftButton, {}, QPoint(40, 5));
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(ShownImage, PaintsThePictureAtTheTopLeft) {
    QPixmap picture(10, 10);
    picture.fill(Qt::green);
    image.setPicture(picture);
    const QImage shown = image.grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(shown.pixelColor(9, 9), QColor(Qt::green));
    EXPECT_NE(shown.pixelColor(10, 10), QColor(Qt::green));
}

}  // namespace
