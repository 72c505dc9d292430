/*
 * Starts the form under different conditions of the simulated system and checks how far the
 * startup gets. The steps run in a fixed order: driver copy, opening of the port access, port
 * list, claim of COM2, UART setup, probe and grid. A failure in the driver steps closes the form,
 * while a failed port list or claim leaves it visible with the later steps undone. The tests
 * therefore check the traces of later steps as much as the failing one. System values and faults
 * are set before the start, which reads them once.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "device/ComPorts.h"
#include "device/Uart16550Registers.h"
#include "platform/os/DeviceErrorText.h"
#include "platform/widgets/Colors.h"
#include "tests/support/FormBench.h"
#include "tests/support/Traces.h"

namespace {

using Kind = platform::ScriptedDialogs::Shown::Kind;

// 0x4F is the answer that counts as connected, so this is the trace of a successful probe.
const std::string ProbeTrace = probeTrace(0x4F);

// Port access that the system refuses to open.
class RefusingBackend final : public platform::PortBackend {
public:
    bool open() override { return false; }
    void close() override {}
    std::uint8_t readByte(std::uint16_t) override { return 0xEE; }
    void writeByte(std::uint16_t, std::uint8_t) override { ADD_FAILURE() << "write while closed"; }
};

// Ports whose device refuses every line that the program sets on COM2.
class LineRefusingBackend final : public platform::PortBackend {
public:
    explicit LineRefusingBackend(std::unique_ptr<platform::PortBackend> inner)
        : inner_(std::move(inner)) {}
    bool open() override { return inner_->open(); }
    void close() override { inner_->close(); }
    std::uint8_t readByte(std::uint16_t port) override { return inner_->readByte(port); }
    void writeByte(std::uint16_t port, std::uint8_t value) override {
        inner_->writeByte(port, value);
        // Only a write to the line control register with DLAB clear sets the line. Of the start's
        // two writes, 80 merely opens the divisor latch and 03 is the one refused. The count grows
        // with each refusal.
        if (port == device::Com2Base + device::uart::RegLcr &&
            (value & device::uart::LcrDlab) == 0) {
            failure_ = {"tcsetattr", EIO, failure_.count + 1};
        }
    }
    platform::DeviceFailure deviceFailure() const override { return failure_; }

private:
    std::unique_ptr<platform::PortBackend> inner_;
    platform::DeviceFailure failure_;
};

// The state before any probe: the lamp is white and the buttons are enabled, although the caption
// already says that the connection failed. An unanswered probe would leave a red lamp and disabled
// buttons, so this tells "not probed" from "no answer".
void expectInitialIndicator(TForm1& form) {
    EXPECT_EQ(form.Shape1->brushColor(), platform::clWhite);
    EXPECT_EQ(form.Label1->caption(), "Konekcija neuspesna");
    EXPECT_TRUE(form.SpeedButton2->isEnabled());
    EXPECT_TRUE(form.SpeedButton8->isEnabled());
}

// A platform number with the driver file and the panel text that the startup must derive from it.
struct FamilyCase {
    unsigned platformId;
    const char* driver;
    const char* panel;
};

class StartupFamily : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(StartupFamily, NamesTheDriverAndCopiesItIntoTheSystemDirectory) {
    FormBench bench;
    // Both values must be in place before the start, which picks the driver by the platform and
    // builds the copy's target from the directory.
    bench.os.platformIdValue = GetParam().platformId;
    bench.os.systemDirectoryValue = "C:\\WINDOWS\\SYSTEM";
    TForm1& form = bench.start();
    EXPECT_EQ(form.StatusBar1->panelText(1), GetParam().panel);
    ASSERT_EQ(bench.os.copies.size(), 1u);
    EXPECT_EQ(bench.os.copies[0].source, std::string("C:\\Zentrova\\") + GetParam().driver);
    EXPECT_EQ(bench.os.copies[0].target, std::string("C:\\WINDOWS\\SYSTEM\\") + GetParam().driver);
    EXPECT_TRUE(bench.dialogs.shown.empty());
    EXPECT_EQ(form.StatusBar1->panelText(0), "COM2 (4800,N,8,1)");
}

INSTANTIATE_TEST_SUITE_P(Startup, StartupFamily,
                         ::testing::Values(FamilyCase{1, "smport.vxd", "Win95/98 Os"},
                                           FamilyCase{2, "smport.sys", "Win NT Os"}),
                         [](const auto& info) {
                             // Gives the cases the names Platform1 and Platform2.
                             return "Platform" + std::to_string(info.param.platformId);
                         });

TEST(Startup, OtherPlatformCopiesANamelessDriverAndClosesWhenThatFails) {
    FormBench bench;
    // 3 is neither of the known families, so the driver name and the panel text stay empty. The
    // source is then the bare program directory, and the message shows two spaces where the name
    // would be.
    bench.os.platformIdValue = 3;
    bench.os.systemDirectoryValue = "C:\\WINDOWS\\SYSTEM";
    bench.os.copySucceeds = false;
    TForm1& form = bench.start();

    EXPECT_EQ(form.StatusBar1->panelText(1), "");
    ASSERT_EQ(bench.os.copies.size(), 1u);
    EXPECT_EQ(bench.os.copies[0].source, "C:\\Zentrova\\");
    ASSERT_EQ(bench.dialogs.shown.size(), 2u);
    EXPECT_EQ(bench.dialogs.shown[0],
              (platform::ScriptedDialogs::Shown{
                  Kind::Message, "Kopiranje drajvera  u C:\\WINDOWS\\SYSTEM\\ neuspeno"}));
    EXPECT_EQ(bench.dialogs.shown[1].text, "Da li hoces snimanje Laser pattern fajla?");
    // The close sequence ran: its unlock frame went to a port access that is not open.
    EXPECT_FALSE(form.SmallPort1.Opened());
    // Only the pauses of the unlock frame are left; a port access would appear as an r or w entry.
    EXPECT_EQ(bench.trace.str(), "p5 p5 p5");
    // The close releases the handle even though nothing was claimed, and it still has its initial
    // value 0.
    EXPECT_EQ(bench.os.releases, std::vector<platform::Handle>{0});
    EXPECT_TRUE(bench.os.claims.empty());
    EXPECT_FALSE(form.isVisible());
}

TEST(Startup, WithoutASystemDirectoryTheCopyIsSkipped) {
    FormBench bench;
    // No system directory is set, so there is no target for a copy. The family is still named and
    // the port access still opens.
    bench.os.platformIdValue = 2;
    TForm1& form = bench.start();
    EXPECT_TRUE(bench.os.copies.empty());
    EXPECT_EQ(form.StatusBar1->panelText(1), "Win NT Os");
    EXPECT_TRUE(form.SmallPort1.Opened());
}

TEST(Startup, ASystemDirectoryTooLongForItsBufferCountsAsNone) {
    FormBench bench;
    bench.os.platformIdValue = 2;
    // A path cut to the buffer's length would show up as a copy into a wrong directory. Neither a
    // copy nor a message may appear.
    bench.os.systemDirectoryValue = std::string(60, 'D');
    bench.start();
    EXPECT_TRUE(bench.os.copies.empty());
    EXPECT_TRUE(bench.dialogs.shown.empty());
}

TEST(Startup, DriverOpenFailureShowsItsMessageAndCloses) {
    FormBench bench;
    TForm1& form = bench.start(std::make_unique<RefusingBackend>());
    // The message about the driver comes first, and the question belongs to the close that follows
    // it.
    ASSERT_EQ(bench.dialogs.texts(),
              (std::vector<std::string>{"Otvaranje drajvera neuspesno",
                                        "Da li hoces snimanje Laser pattern fajla?"}));
    EXPECT_EQ(bench.dialogs.shown[0].kind, Kind::Message);
    EXPECT_EQ(bench.os.sleeps, (std::vector<unsigned>{5, 5, 5}));
    EXPECT_EQ(bench.os.releases, std::vector<platform::Handle>{0});
    EXPECT_TRUE(bench.os.claims.empty());
    // The base is set together with the claim, which was never reached, so it is still 0.
    EXPECT_EQ(form.PortBase, 0);
    EXPECT_FALSE(form.isVisible());
}

TEST(Startup, ClaimFailureStopsBeforeTheUartProbeAndGrid) {
    FormBench bench;
    bench.os.busyDevices.insert("COM2:");
    bench.os.failureCauses["COM2:"] = "/dev/ttyS1: No such file or directory";
    // The capture has to begin before the start, because the cause is written to stderr during it.
    testing::internal::CaptureStderr();
    TForm1& form = bench.start();

    // The box and panel 1 keep the program's own words; the cause is added beside them.
    EXPECT_EQ(bench.dialogs.texts(), std::vector<std::string>{"Jos neko je zauzeo COM2 port!"});
    EXPECT_EQ(form.StatusBar1->color(), platform::clRed);
    EXPECT_EQ(form.StatusBar1->panelText(0), "Error: COM2 je zauzet!");
    EXPECT_EQ(form.StatusBar1->panelText(2), "/dev/ttyS1: No such file or directory");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "COM2: /dev/ttyS1: No such file or directory\n");
    EXPECT_EQ(form.ComHandle, platform::InvalidHandle);
    // The base and the device name are set even when the claim fails; only the handle tells that
    // nothing is held.
    EXPECT_EQ(form.PortBase, 0x2F8);
    EXPECT_EQ(form.ComDeviceName, "COM2:");
    EXPECT_EQ(bench.trace.str(), "");
    // The grid is filled after the claim, so its first and last rows are still empty.
    EXPECT_EQ(form.StringGrid1->cell(0, 0), "");
    EXPECT_EQ(form.StringGrid1->cell(1, 63), "");
    expectInitialIndicator(form);
    EXPECT_TRUE(form.isVisible());
}

TEST(Startup, SuccessProgramsTheUartProbesAndFillsTheGrid) {
    FormBench bench;
    TForm1& form = bench.start();

    EXPECT_TRUE(bench.dialogs.shown.empty());
    EXPECT_EQ(bench.os.claims, std::vector<std::string>{"COM2:"});
    EXPECT_EQ(form.StatusBar1->color(), platform::clSilver);
    EXPECT_EQ(form.StatusBar1->panelText(0), "COM2 (4800,N,8,1)");
    EXPECT_EQ(form.StatusBar1->panelText(2), "/dev/ttyS1");
    // The whole traffic of a good start: the UART setup first, then one probe, and nothing else.
    EXPECT_EQ(bench.trace.str(), StartCom2Trace + " " + ProbeTrace);
    EXPECT_EQ(form.Shape1->brushColor(), platform::clGreen);
    EXPECT_EQ(form.Label1->caption(), "  Konekcija uspesna");
    EXPECT_TRUE(form.SpeedButton2->isEnabled());
    EXPECT_TRUE(form.SpeedButton8->isEnabled());
    // The first row, one in between and the last of the 64. Column 0 holds the row's own number
    // and the two others 0, each with a leading space, so row 9 reads " 9", " 0", " 0".
    for (int row : {0, 9, 63}) {
        EXPECT_EQ(form.StringGrid1->cell(0, row), " " + std::to_string(row));
        EXPECT_EQ(form.StringGrid1->cell(1, row), " 0");
        EXPECT_EQ(form.StringGrid1->cell(2, row), " 0");
    }
    EXPECT_EQ(form.PatternIndex, 0);
    EXPECT_TRUE(form.TrackBar1->hasFocus());
}

TEST(Startup, SilentUnitStillGetsTheUartProgrammed) {
    FormBench bench;
    bench.unit.faults.silent = true;
    TForm1& form = bench.start();
    EXPECT_EQ(form.StatusBar1->panelText(0), "COM2 (4800,N,8,1)");
    // 0x03 is 8 data bits, no parity and 1 stop bit with the divisor latch closed again, so the
    // setup ran to its end although the unit never answers.
    EXPECT_EQ(bench.com2.uart().lcr(), 0x03);
    EXPECT_EQ(form.Shape1->brushColor(), platform::clRed);
    EXPECT_EQ(form.Label1->caption(), "Konekcija neuspesna");
    EXPECT_FALSE(form.SpeedButton2->isEnabled());
    EXPECT_FALSE(form.SpeedButton8->isEnabled());
}

TEST(Startup, PortListErrorEndsTheStartupAtItsStep) {
    FormBench bench;
    // The second entry has no text and stands for a value of another type, on which the reading of
    // the list fails.
    bench.os.registry.keys["HARDWARE\\DEVICEMAP\\SERIALCOMM"] = {{"\\Device\\Serial0", "COM1"},
                                                                 {"\\Device\\Odd", std::nullopt}};
    TForm1& form = bench.start();
    ASSERT_EQ(bench.dialogs.shown.size(), 1u);
    EXPECT_EQ(bench.dialogs.shown[0].kind, Kind::Exception);
    EXPECT_EQ(bench.dialogs.shown[0].text, "Invalid data type for '\\Device\\Odd'");
    // The list is read before the claim, so the error leaves the device unclaimed, the UART
    // untouched and the grid empty.
    EXPECT_TRUE(bench.os.claims.empty());
    EXPECT_EQ(bench.trace.str(), "");
    EXPECT_EQ(form.StringGrid1->cell(1, 0), "");
    expectInitialIndicator(form);
}

TEST(Startup, PortListIsFilledWithoutTouchingTheText) {
    FormBench bench;
    bench.os.registry.keys["HARDWARE\\DEVICEMAP\\SERIALCOMM"] = {{"\\Device\\Serial0", "COM1"},
                                                                 {"\\Device\\Serial1", "COM2"},
                                                                 {"\\Device\\Serial2", "COM3"}};
    // The form is made and started in two steps so that the counting handler is in place before
    // the list is filled.
    TForm1& form = bench.make();
    int changes = 0;
    form.ComboBox1->OnChange = [&] { ++changes; };
    ASSERT_TRUE(TheKit().start(form));
    ASSERT_EQ(form.ComboBox1->count(), 3);
    EXPECT_EQ(form.ComboBox1->itemText(2), "COM3");
    EXPECT_EQ(form.ComboBox1->text(), "COM2");
    EXPECT_EQ(changes, 0);
}

TEST(Startup, ADeviceThatRefusesTheLineSaysSoInPanelThree) {
    FormBench bench;
    // Wraps the bench's own ports, so the probe is still answered and the lamp turns green despite
    // the refusal.
    TForm1& form = bench.start(std::make_unique<LineRefusingBackend>(bench.backend()));
#ifdef _WIN32
    // A Win32 code there, in the words of the system the test runs on.
    const std::string cause = platform::DeviceErrorText(EIO);
#else
    const std::string cause = "Input/output error";
#endif
    // The refusal is appended to the description of the claim. Panel 0 keeps its normal text
    // because the claim itself succeeded.
    EXPECT_EQ(form.StatusBar1->panelText(2),
              bench.os.describeClaim("COM2:") + "; tcsetattr refused: " + cause);
    EXPECT_EQ(form.StatusBar1->panelText(0), "COM2 (4800,N,8,1)");
    EXPECT_EQ(form.Shape1->brushColor(), platform::clGreen);
}

}  // namespace
