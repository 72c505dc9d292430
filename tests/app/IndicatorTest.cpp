/*
 * Checks how a click on Image1 turns the unit's answer to a probe into the colour of Shape1, the
 * text of Label1 and the state of two buttons. The tests start a form on a FormBench, set a fault
 * in the bench's unit, then click. Where the port traffic matters, the trace is cleared after the
 * start, so only the click's own accesses are compared.
 */
#include <gtest/gtest.h>

#include "platform/widgets/Colors.h"
#include "tests/support/FormBench.h"
#include "tests/support/Traces.h"

namespace {

TEST(Indicator, ClickProbesAgainWithoutReprogrammingOrReclaiming) {
    FormBench bench;
    TForm1& form = bench.start();
    bench.trace.clear();

    bench.unit.faults.probeReply = 0x00;
    bench.op->click(*form.Image1);
    EXPECT_EQ(form.Shape1->brushColor(), platform::clRed);
    EXPECT_EQ(form.Label1->caption(), "Konekcija neuspesna");
    EXPECT_FALSE(form.SpeedButton2->isEnabled());
    EXPECT_FALSE(form.SpeedButton8->isEnabled());

    bench.unit.faults.probeReply.reset();
    bench.op->click(*form.Image1);
    EXPECT_EQ(form.Shape1->brushColor(), platform::clGreen);
    EXPECT_EQ(form.Label1->caption(), "  Konekcija uspesna");
    EXPECT_TRUE(form.SpeedButton2->isEnabled());
    EXPECT_TRUE(form.SpeedButton8->isEnabled());

    // Two probes and nothing between them, so a UART setup on a click would show here as extra
    // writes. The single claim is the one made at the start.
    EXPECT_EQ(bench.trace.str(), probeTrace(0x00) + " " + probeTrace(0x4F));
    EXPECT_EQ(bench.os.claims.size(), 1u);
}

TEST(Indicator, NoReplyIsNotConnected) {
    FormBench bench;
    TForm1& form = bench.start();
    bench.trace.clear();
    bench.unit.faults.silent = true;
    form.Image1Click();
    EXPECT_EQ(form.Shape1->brushColor(), platform::clRed);
    EXPECT_EQ(form.Label1->caption(), "Konekcija neuspesna");
    EXPECT_EQ(bench.trace.str(), unansweredProbeTrace());
}

TEST(Indicator, AnyReplyButOIsNotConnected) {
    // The good answer is 0x4F; 0x6F is its lower case and 0x4E its neighbour, so the comparison
    // must be exact.
    for (std::uint8_t reply : {0x6F, 0x00, 0xFF, 0x4E}) {
        FormBench bench;
        TForm1& form = bench.start();
        bench.unit.faults.probeReply = reply;
        form.Image1Click();
        EXPECT_EQ(form.Shape1->brushColor(), platform::clRed) << int(reply);
    }
}

// An "O" with another byte behind it may be the echo of somebody else's: not connected.
TEST(Indicator, AnOWithMoreBehindItIsNotConnected) {
    FormBench bench;
    TForm1& form = bench.start();
    bench.trace.clear();
    // The copy comes 1 ms later, inside the 5 ms pause after the first 4F, so the next status read
    // finds another byte waiting.
    bench.unit.faults.duplicateAfterNs = 1'000'000;
    form.Image1Click();
    EXPECT_EQ(form.Shape1->brushColor(), platform::clRed);
    EXPECT_EQ(form.Label1->caption(), "Konekcija neuspesna");
    EXPECT_EQ(bench.trace.str(), askedThrice(replyFrameTrace(0x45, 0, 0) +
                                             " r2FD:61 r2F8:4F p5 r2FD:61 r2FD:61 r2F8:4F "
                                             "#dropped " +
                                             quietLineTrace()));
}

}  // namespace
