#include <gtest/gtest.h>

#include "platform/widgets/Colors.h"
#include "tests/support/FormBench.h"

namespace {

TEST(Indicator, ClickProbesAgainWithoutReprogrammingOrReclaiming) {
    FormBench bench;
    TForm1& form = bench.start();
    bench.trace.clear();

    bench.unit.faults.probeReply = 0x00;
    QTest::mouseClick(form.Image1, Qt::LeftButton);
    EXPECT_EQ(form.Shape1->brushColor(), platform::clRed);
    EXPECT_EQ(form.Label1->caption(), "Konekcija neuspesna");
    EXPECT_FALSE(form.SpeedButton2->isEnabled());
    EXPECT_FALSE(form.SpeedButton8->isEnabled());

    bench.unit.faults.probeReply.reset();
    QTest::mouseClick(form.Image1, Qt::LeftButton);
    EXPECT_EQ(form.Shape1->brushColor(), platform::clGreen);
    EXPECT_EQ(form.Label1->caption(), "  Konekcija uspesna");
    EXPECT_TRUE(form.SpeedButton2->isEnabled());
    EXPECT_TRUE(form.SpeedButton8->isEnabled());

    const std::string probe = "r2FA:C1 w2FA:C3 w2F8:45 p5 w2F8:00 p5 w2F8:00 p5 ";
    EXPECT_EQ(bench.trace.str(), probe + "r2F8:00 p5 " + probe + "r2F8:4F p5");
    EXPECT_EQ(bench.os.claims.size(), 1u);
}

TEST(Indicator, AnyReplyButOIsNotConnected) {
    for (std::uint8_t reply : {0x6F, 0x00, 0xFF, 0x4E}) {
        FormBench bench;
        TForm1& form = bench.start();
        bench.unit.faults.probeReply = reply;
        form.Image1Click();
        EXPECT_EQ(form.Shape1->brushColor(), platform::clRed) << int(reply);
    }
}

}  // namespace
