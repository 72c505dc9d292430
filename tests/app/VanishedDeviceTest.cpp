/*
 * Follows the form from the loss of its claimed device to the moment it holds it again. The loss
 * is shown like a failed claim but without a message box. The way back is either a click on the
 * indicator, which claims and programs the port before it probes, or a new choice in the combo
 * box. Once the port is held again, a click only probes.
 */
#include <gtest/gtest.h>

#include "platform/widgets/Colors.h"
#include "tests/support/FormBench.h"
#include "tests/support/Traces.h"

namespace {

const char* const Gone = "/dev/ttyS1: the device has gone away (Input/output error)";

// COM2 claimed and the unit connected; then its device goes away.
class VanishedDevice : public ::testing::Test {
protected:
    // The capture surrounds only the loss, so stderrText holds nothing from the start. The trace
    // and the claims are cleared last, so the tests count from the loss on.
    void SetUp() override {
        bench.start();
        testing::internal::CaptureStderr();
        bench.os.vanish("COM2:");
        stderrText = testing::internal::GetCapturedStderr();
        bench.trace.clear();
        bench.os.claims.clear();
    }
    TForm1& form() { return *bench.form; }

    FormBench bench;
    std::string stderrText;
};

TEST_F(VanishedDevice, ShowsAsAFailedClaimWithItsCause) {
    EXPECT_EQ(form().StatusBar1->color(), platform::clRed);
    EXPECT_EQ(form().StatusBar1->panelText(0), "Error: COM2 je zauzet!");
    EXPECT_EQ(form().StatusBar1->panelText(2), Gone);
    EXPECT_EQ(stderrText, std::string("COM2: ") + Gone + "\n");
    EXPECT_EQ(form().ComHandle, platform::InvalidHandle);
    EXPECT_TRUE(bench.dialogs.shown.empty());
}

TEST_F(VanishedDevice, TheIndicatorClaimsItOnceItIsBackAndProgramsTheUartBeforeTheProbe) {
    // Still gone: the claim fails, nothing is programmed, and the probe finds no unit.
    bench.os.busyDevices.insert("COM2:");
    bench.os.failureCauses["COM2:"] = "/dev/ttyS1: No such file or directory";
    bench.unit.faults.silent = true;
    bench.op->click(*form().Image1);
    EXPECT_EQ(bench.os.claims, std::vector<std::string>{"COM2:"});
    // Only the probe's accesses appear: without a claim the UART must not be programmed.
    EXPECT_EQ(bench.trace.str(), unansweredProbeTrace());
    EXPECT_EQ(form().StatusBar1->color(), platform::clRed);
    EXPECT_EQ(form().StatusBar1->panelText(2), "/dev/ttyS1: No such file or directory");
    EXPECT_TRUE(bench.dialogs.shown.empty());

    bench.os.busyDevices.clear();
    bench.unit.faults.silent = false;
    bench.trace.clear();
    bench.op->click(*form().Image1);
    EXPECT_EQ(bench.trace.str(), StartCom2Trace + " " + probeTrace(0x4F));
    EXPECT_EQ(form().StatusBar1->color(), platform::clSilver);
    EXPECT_EQ(form().StatusBar1->panelText(0), "COM2 (4800,N,8,1)");
    EXPECT_EQ(form().StatusBar1->panelText(2), "/dev/ttyS1");
    EXPECT_EQ(form().Shape1->brushColor(), platform::clGreen);
    EXPECT_NE(form().ComHandle, platform::InvalidHandle);

    // Claimed again, the indicator only probes.
    bench.trace.clear();
    bench.op->click(*form().Image1);
    // Still the failed claim and the successful one; the third click added none.
    EXPECT_EQ(bench.os.claims.size(), 2u);
    EXPECT_EQ(bench.trace.str(), probeTrace(0x4F));
}

TEST_F(VanishedDevice, ChoosingThePortAgainClaimsItAndTheIndicatorThenOnlyProbes) {
    // Typing passes through three COM1 texts before "COM2" claims the lost port again, so the
    // claims are cleared before the click is judged.
    bench.op->type(*form().ComboBox1, "COM2");
    EXPECT_EQ(form().StatusBar1->color(), platform::clSilver);
    EXPECT_EQ(form().StatusBar1->panelText(2), "/dev/ttyS1");
    bench.trace.clear();
    bench.os.claims.clear();
    bench.op->click(*form().Image1);
    EXPECT_TRUE(bench.os.claims.empty());
    EXPECT_EQ(bench.trace.str(), probeTrace(0x4F));
}

TEST_F(VanishedDevice, TheOtherPortsDeviceGoingAwayChangesNothing) {
    bench.op->type(*form().ComboBox1, "COM2");
    // The form held COM1 while the text was typed but has released it since, so its loss must not
    // touch the display of COM2.
    bench.os.vanish("COM1:");
    EXPECT_EQ(form().StatusBar1->color(), platform::clSilver);
    EXPECT_EQ(form().StatusBar1->panelText(0), "COM2 (4800,N,8,1)");
}

}  // namespace
