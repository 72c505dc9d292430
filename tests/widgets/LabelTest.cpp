/*
 * Checks how a label sizes itself to its caption and when its hint becomes a tooltip, on a label
 * placed in a plain window.
 */
#include <gtest/gtest.h>

#include "platform/widgets/TLabel.h"

using platform::TLabel;

namespace {

class PlacedLabel : public testing::Test {
protected:
    void SetUp() override { label.setGeometry(10, 20, 200, 30); }
    // Declared before the label, so it is destroyed after it: the label, a child of the window,
    // then removes itself first and is not deleted twice.
    QWidget window;
    TLabel label{"Port", &window};
};

TEST_F(PlacedLabel, AutoSizeFollowsTheCaptionFromTheTopLeft) {
    const QFontMetrics metrics = label.fontMetrics();
    for (const QString caption : {"A much longer caption than before", "Hi"}) {
        label.setCaption(caption);
        EXPECT_EQ(label.geometry(),
                  QRect(10, 20, metrics.horizontalAdvance(caption), metrics.height()))
            << caption.toStdString();
    }
}

TEST_F(PlacedLabel, WithoutAutoSizeKeepsItsSize) {
    label.setAutoSize(false);
    label.setCaption("A much longer caption than before");
    EXPECT_EQ(label.geometry(), QRect(10, 20, 200, 30));
    EXPECT_EQ(label.caption(), "A much longer caption than before");
}

TEST_F(PlacedLabel, ShowsItsHintOnlyWhenHintsAreOn) {
    label.setHint("Serial port");
    EXPECT_EQ(label.toolTip(), "");
    label.setShowHint(true);
    EXPECT_EQ(label.toolTip(), "Serial port");
    label.setHint("Other");
    EXPECT_EQ(label.toolTip(), "Other");
    label.setShowHint(false);
    EXPECT_EQ(label.toolTip(), "");
    // Turning hints off empties the tooltip but keeps the stored hint.
    EXPECT_EQ(label.hint(), "Other");
}

}  // namespace
