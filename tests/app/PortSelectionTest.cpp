/*
 * Drives the port combo box as an operator would and checks what each change does to the claimed
 * device, the UART, the status bar and the message boxes. The fixture starts the form with COM2
 * claimed, then empties the logs, so the tests see only what their own changes cause. The text
 * "COM2" selects the base 0x2F8, and the other texts tried here select COM1 at 0x3F8.
 */
#include <gtest/gtest.h>

#include "platform/widgets/Colors.h"
#include "tests/support/FormBench.h"
#include "tests/support/Traces.h"

namespace {

// The 80 written to 3FB opens the divisor latch, so 18 and 00 at 3F8 and 3F9 are the divisor 24:
// 115200 / 24 = 4800 baud. The 03 closes the latch again and sets 8 data bits, no parity, 1 stop
// bit.
const char* const InitCom1 = "w3F9:00 w3FB:80 w3F8:18 w3F9:00 w3FB:03 w3FA:C7 w3FC:0B";

class PortSelection : public ::testing::Test {
protected:
    // The registry has to be filled before the start, which reads the port list from it. The logs
    // are cleared afterwards because the start itself claims COM2 and programs its UART.
    void SetUp() override {
        bench.os.registry.keys["HARDWARE\\DEVICEMAP\\SERIALCOMM"] = {{"\\Device\\Serial0", "COM1"},
                                                                     {"\\Device\\Serial1", "COM2"},
                                                                     {"\\Device\\Serial2", "COM3"}};
        bench.start();
        bench.trace.clear();
        bench.os.claims.clear();
        bench.os.releases.clear();
        bench.op->focus(combo());
    }
    TForm1& form() { return *bench.form; }
    platform::TComboBox& combo() { return *form().ComboBox1; }
    // Types over whatever the box holds, one character at a time.
    void typeFresh(const std::string& text) { bench.op->type(combo(), text); }

    FormBench bench;
};

TEST_F(PortSelection, TypingRunsAChangePerCharacterAndOnlyCom2MovesBack) {
    const platform::Handle com2 = form().ComHandle;
    typeFresh("COM2");
    // The box holds "C", "CO", "COM" and then "COM2". The first three are not COM2, so each of
    // them claims COM1.
    EXPECT_EQ(bench.os.claims, (std::vector<std::string>{"COM1:", "COM1:", "COM1:", "COM2:"}));
    // Every change gives back the handle held until then: first the one from the start, then the
    // three COM1 handles.
    ASSERT_EQ(bench.os.releases.size(), 4u);
    EXPECT_EQ(bench.os.releases.front(), com2);
    const std::string com1Start = std::string(InitCom1) + " p60 ";
    EXPECT_EQ(bench.trace.str(), com1Start + com1Start + com1Start + StartCom2Trace);
    EXPECT_EQ(form().PortBase, 0x2F8);
    EXPECT_EQ(form().ComDeviceName, "COM2:");
    EXPECT_EQ(form().StatusBar1->panelText(0), "COM2 (4800,N,8,1)");
    EXPECT_EQ(form().StatusBar1->color(), platform::clSilver);
    EXPECT_TRUE(bench.dialogs.shown.empty());
    // Each COM1 text asks for the device listed under it; COM2 is always its own.
    ASSERT_EQ(bench.os.assignments.size(), 3u);
    EXPECT_EQ(bench.os.assignments[2].name, "COM1:");
    EXPECT_EQ(bench.os.assignments[2].portName, "COM");
}

TEST_F(PortSelection, EachFailedCom1ClaimShowsItsMessageAndTurnsTheBarRed) {
    bench.os.busyDevices.insert("COM1:");
    typeFresh("COM");
    // One box for each of "C", "CO" and "COM", since each change tries the claim anew.
    EXPECT_EQ(bench.dialogs.texts(), std::vector<std::string>(3, "Jos neko je zauzeo COM 1 port!"));
    EXPECT_EQ(form().StatusBar1->color(), platform::clRed);
    EXPECT_EQ(form().StatusBar1->panelText(0), "Error: COM1 je zauzet!");
    EXPECT_EQ(form().StatusBar1->panelText(2),
              "/dev/ttyS0: Device or resource busy: held by another program");
    // The base moves to COM1 even though the claim failed, but the empty trace shows that the UART
    // was not programmed.
    EXPECT_EQ(form().PortBase, 0x3F8);
    EXPECT_EQ(form().ComHandle, platform::InvalidHandle);
    EXPECT_EQ(bench.trace.str(), "");

    // The next failed attempt closes the failed handle first; exchanges go to the new base.
    bench.op->key(combo(), platform::TKey::Backspace);
    EXPECT_EQ(bench.os.releases.back(), platform::InvalidHandle);
    EXPECT_EQ(combo().text(), "CO");
    bench.trace.clear();
    bench.op->click(*form().Image1);
    // 45 is the first byte of the probe, sent to 3F8 because the base stayed there after the
    // failed claim.
    EXPECT_TRUE(bench.trace.str().starts_with("r3FA:01 w3FA:03 w3F8:45")) << bench.trace.str();
    EXPECT_EQ(form().Shape1->brushColor(), platform::clRed);

    bench.os.busyDevices.clear();
    typeFresh("COM2");
    EXPECT_EQ(form().StatusBar1->color(), platform::clSilver);
}

TEST_F(PortSelection, AFailedCom2ClaimHasItsOwnTexts) {
    typeFresh("COM");
    bench.dialogs.shown.clear();
    bench.os.busyDevices.insert("COM2:");
    // The first three characters claim COM1, which is free, so only the fourth change fails and
    // there is a single message.
    bench.op->type(combo(), "COM2");
    EXPECT_EQ(bench.dialogs.texts(), std::vector<std::string>{"Jos neko je zauzeo COM2 port!"});
    EXPECT_EQ(form().StatusBar1->panelText(0), "Error: COM2 je zauzet!");
    EXPECT_EQ(form().PortBase, 0x2F8);
}

TEST_F(PortSelection, PickingAnEntryRunsTheChangeWithItsText) {
    // The list's third port is neither COM2 nor given its own UART: it selects COM1.
    bench.os.claims.clear();
    bench.op->choose(combo(), 2);
    EXPECT_EQ(combo().text(), "COM3");
    EXPECT_EQ(bench.os.claims, std::vector<std::string>{"COM1:"});
    ASSERT_FALSE(bench.os.assignments.empty());
    // The chosen text travels as the port name of the assignment, while the claim and panel 0
    // still speak of COM1.
    EXPECT_EQ(bench.os.assignments.back().portName, "COM3");
    EXPECT_EQ(form().PortBase, 0x3F8);
    EXPECT_EQ(form().StatusBar1->panelText(0), "COM1 (4800,N,8,1)");
}

TEST_F(PortSelection, RechoosingTheClaimedPortReleasesItFirst) {
    const platform::Handle held = form().ComHandle;
    combo().setText("COM2");  // set by the program: no change
    EXPECT_TRUE(bench.os.claims.empty());
    // The operator opens the list and clicks the entry it already shows.
    bench.op->choose(combo(), 1);
    EXPECT_EQ(bench.os.releases, std::vector<platform::Handle>{held});
    EXPECT_EQ(bench.os.claims, std::vector<std::string>{"COM2:"});
    EXPECT_NE(form().ComHandle, platform::InvalidHandle);
    EXPECT_EQ(form().StatusBar1->color(), platform::clSilver);
}

TEST_F(PortSelection, AChangeDoesNotProbe) {
    // A probe would now go unanswered, turn the lamp red and disable the button. Green left over
    // from the start therefore proves that none was sent.
    bench.unit.faults.silent = true;
    typeFresh("COM2");
    EXPECT_EQ(bench.trace.str().find("w2F8:45"), std::string::npos);
    EXPECT_EQ(form().Shape1->brushColor(), platform::clGreen);
    EXPECT_TRUE(form().SpeedButton2->isEnabled());
}

TEST_F(PortSelection, ProgramChangesRunNothing) {
    // Filling the list, setting the text and replacing the items all come from the program, so
    // none of them may run the change handler and claim a port.
    form().FillPortList();
    combo().setText("COM1");
    combo().setItems({"COM3"});
    EXPECT_TRUE(bench.os.claims.empty());
}

}  // namespace
