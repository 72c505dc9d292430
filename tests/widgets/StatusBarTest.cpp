/*
 * Checks how a TStatusBar lays out its panels, keeps their texts and paints its background.
 */
#include <gtest/gtest.h>

#include "platform/widgets/TStatusBar.h"

using platform::TStatusBar;

namespace {

// The last panel's own width of 50 is not used: it starts at 100 + 150 = 250 and gets 442 - 250 =
// 192.
TEST(StatusBar, PanelsRunLeftToRightAndTheLastTakesTheRest) {
    TStatusBar bar;
    bar.resize(442, 19);
    bar.setPanelWidths({100, 150, 50});

    ASSERT_EQ(bar.panelCount(), 3);
    EXPECT_EQ(bar.panelRect(0), QRect(0, 0, 100, 19));
    EXPECT_EQ(bar.panelRect(1), QRect(100, 0, 150, 19));
    EXPECT_EQ(bar.panelRect(2), QRect(250, 0, 192, 19));
}

// Writing to a panel that does not exist adds none, and reading one gives an empty text, also
// after fewer widths have removed it.
TEST(StatusBar, KeepsPanelTextsAndIgnoresMissingPanels) {
    TStatusBar bar;
    bar.setPanelWidths({100, 100});
    bar.setPanelText(1, "COM2");
    bar.setPanelText(2, "nowhere");
    bar.setPanelText(-1, "nowhere");

    EXPECT_EQ(bar.panelText(0), "");
    EXPECT_EQ(bar.panelText(1), "COM2");
    EXPECT_EQ(bar.panelText(2), "");

    bar.setPanelWidths({100});
    EXPECT_EQ(bar.panelText(1), "");
}

TEST(StatusBar, PaintsItsBackgroundInItsColour) {
    TStatusBar bar;
    bar.resize(200, 19);
    bar.setPanelWidths({100, 100});
    EXPECT_EQ(bar.color(), platform::clSilver);
    // The pixel is in the top row, halfway along the first panel.
    EXPECT_EQ(bar.grab().toImage().pixelColor(50, 0), platform::toQColor(platform::clSilver));

    bar.setColor(platform::clYellow);
    EXPECT_EQ(bar.grab().toImage().pixelColor(50, 0), platform::toQColor(platform::clYellow));
}

}  // namespace
