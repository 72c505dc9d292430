/*
 * Checks how a gauge turns progress into a whole percentage, when it repaints at once, and what it
 * paints. The fixture's tests use a visible gauge, the plain ones a gauge that is never shown.
 */
#include <gtest/gtest.h>

#include "platform/widgets/TGauge.h"

using platform::TGauge;

namespace {

// The gauge as the window shows it: 81x17, counting EEPROM addresses.
class ShownGauge : public testing::Test {
protected:
    void SetUp() override {
        gauge.resize(81, 17);
        gauge.setRange(0, 127);
        gauge.show();
    }
    void sweep() {
        for (int progress = 0; progress <= 127; ++progress) {
            gauge.setProgress(progress);
        }
    }
    TGauge gauge;
};

TEST_F(ShownGauge, RepaintsAtOnceOncePerShownPercentage) {
    sweep();
    EXPECT_EQ(gauge.percent(), 100);
    // The 128 progress values give 101 percentages, 0 to 100, and the gauge already stands at 0%,
    // so 100 changes are left to repaint.
    EXPECT_EQ(gauge.immediateRepaints(), 100);

    // A second run starts at 100%, so its first step back to 0% repaints too: 101 in all.
    sweep();
    EXPECT_EQ(gauge.immediateRepaints(), 100 + 101);
}

TEST_F(ShownGauge, RepaintsAtOnceForANewColourOnly) {
    // Setting the colour it already has must not count as a change.
    gauge.setForeColor(gauge.foreColor());
    EXPECT_EQ(gauge.immediateRepaints(), 0);
    gauge.setForeColor(platform::clNavy);
    EXPECT_EQ(gauge.immediateRepaints(), 1);
    EXPECT_EQ(gauge.foreColor(), platform::clNavy);
}

TEST(Gauge, HiddenGaugeStoresANewColourWithoutRepainting) {
    TGauge gauge;
    gauge.setForeColor(platform::clRed);
    EXPECT_EQ(gauge.foreColor(), platform::clRed);
    EXPECT_EQ(gauge.immediateRepaints(), 0);
}

TEST(Gauge, PercentIsRoundedDown) {
    struct Case {
        int min, max, progress, percent;
    };
    // 126 of 127 is 99.2 and gives 99. Below the minimum the rounding still goes down: -1 of 3 is
    // -33.3 and gives -34, where truncation would give -33. An empty range gives 0 instead of
    // dividing by zero.
    for (const Case& c :
         {Case{0, 127, 0, 0}, Case{0, 127, 1, 0}, Case{0, 127, 2, 1}, Case{0, 127, 126, 99},
          Case{0, 127, 127, 100}, Case{10, 20, 15, 50}, Case{0, 3, -1, -34}, Case{5, 5, 5, 0}}) {
        TGauge gauge;
        gauge.setRange(c.min, c.max);
        gauge.setProgress(c.progress);
        EXPECT_EQ(gauge.percent(), c.percent) << c.progress << " of " << c.min << ".." << c.max;
    }
}

TEST_F(ShownGauge, BarCoversTheDoneShareInTheForeColour) {
    gauge.setForeColor(platform::clBlue);
    gauge.setProgress(127);
    const QImage full = gauge.grab().toImage();
    gauge.setProgress(0);
    const QImage empty = gauge.grab().toImage();

    EXPECT_EQ(full.pixelColor(3, 3), platform::toQColor(platform::clBlue));
    EXPECT_EQ(empty.pixelColor(3, 3), QColor(Qt::white));
    EXPECT_NE(empty.pixelColor(0, 0), QColor(Qt::white)) << "frame";
}

}  // namespace
