/*
 * Drives the real window against a simulated unit on a pseudo-terminal and compares what both
 * sides hold afterwards. Clicks and keys reach the form, its transfers cross the terminal, and the
 * unit records frames and EEPROM contents on its own thread, which the tests read through
 * snapshots. Questions are answered in advance through the scripted dialogs. The unit has to exist
 * before the window is shown, because showing it claims the port and sends the first probe.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/widgets/Colors.h"
#include "platform/widgets/qt/QtPeer.h"
#include "sim/PtyUnit.h"
#include "tests/support/RealWindow.h"
#include "tests/support/ServedUnit.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;

// The real window over the serial-driver backend, with the unit on a real pseudo-terminal and
// everything on the real clock.
class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window->show()); }
    // The window goes while the unit still serves the terminal. The form and dialogs shortcuts
    // refer into it and must not be used after this.
    void TearDown() override { window.reset(); }

    TempDir dir;
    std::string link = dir.file("ttyLaser");
    // Optional, so that a test can destroy the unit and put another under the same link.
    std::optional<ServedUnit> unit{std::in_place, link};
    std::optional<RealWindow> window{
        std::in_place, platform::ComDeviceAssignment{{"COM1:", dir.file("none")}, {"COM2:", link}}};
    // Must be declared after window, since members are initialised in order and this points into
    // it.
    TForm1* form = &window->form;
    platform::ScriptedDialogs& dialogs = window->dialogs;
};

TEST_F(EndToEnd, TheProbeConnectsAndASliderStepReachesTheUnit) {
    EXPECT_EQ(form->Shape1->brushColor(), platform::clGreen);
    EXPECT_EQ(form->StatusBar1->panelText(0), "COM2 (4800,N,8,1)");
    EXPECT_EQ((*unit)->lineSettings(), "4800 8N1");

    window->op->focus(*form->TrackBar1);
    QTest::keyPress(platform::qt::widgetOf(*form->TrackBar1), Qt::Key_Down);
    // Two frames: the start-up probe and the slider's step from 50 to 51.
    ASSERT_TRUE(unit->awaitFrames(2));
    const sim::LaserUnit seen = (*unit)->snapshot();
    EXPECT_EQ(seen.frames.back().bytes, (std::vector<std::uint8_t>{0x50, 51, 0}));
    EXPECT_EQ(seen.m1Speed, 51);
    QTest::keyRelease(platform::qt::widgetOf(*form->TrackBar1), Qt::Key_Down);
}

using Frame = std::vector<std::uint8_t>;

std::vector<Frame> framesOf(const sim::LaserUnit& unit) {
    std::vector<Frame> frames;
    for (const auto& frame : unit.frames) {
        // Also requires that the unit carried out every frame, so a refused one fails the test
        // even if its bytes match.
        EXPECT_EQ(frame.outcome, sim::FrameRecord::Outcome::Executed);
        frames.push_back(frame.bytes);
    }
    return frames;
}

TEST_F(EndToEnd, AllOf128BytesMoveBothWaysFrameForFrame) {
    (*unit)->update([](sim::LaserUnit& u) { u.frames.clear(); });
    // The first answer is for the read, the second for the programming.
    dialogs.answers = {true, true};
    window->op->click(*form->SpeedButton2);
    EXPECT_EQ(form->PatternImage, (*unit)->snapshot().eeprom);

    for (std::size_t a = 0; a < 128; ++a) {
        // Every address gets a different value, none equal to the address itself: 0 gets 0xAA, 1
        // gets 0xAB. A shifted or swapped byte therefore shows.
        form->PatternImage[a] = std::uint8_t(0xAA ^ a);
    }
    window->op->click(*form->SpeedButton8);
    EXPECT_EQ(dialogs.shown.size(), 2u);  // the two questions, no verification error
    const sim::LaserUnit seen = (*unit)->snapshot();
    EXPECT_EQ(seen.eeprom, form->PatternImage);

    // Three passes of 128 frames, 384 in all: the read, the writes and the verification. The read
    // repeats the address in its third byte, while the verification sends 0 there.
    std::vector<Frame> expected;
    for (std::uint8_t a = 0; a < 128; ++a) {
        expected.push_back({0x52, a, a});
    }
    for (std::uint8_t a = 0; a < 128; ++a) {
        expected.push_back({0x57, a, std::uint8_t(0xAA ^ a)});
    }
    for (std::uint8_t a = 0; a < 128; ++a) {
        expected.push_back({0x52, a, 0});
    }
    EXPECT_EQ(framesOf(seen), expected);
}

TEST_F(EndToEnd, AVerificationFailureThroughTheTerminalIsReported) {
    (*unit)->update([](sim::LaserUnit& u) { u.faults.forgetfulAddress = 0; });
    form->PatternImage = (*unit)->snapshot().eeprom;
    // The unit does not keep a write to address 0. Unless the table differs from the EEPROM there,
    // the verification would find the old byte equal and report nothing.
    form->PatternImage[0] ^= 0x01;
    dialogs.answers = {true};
    form->SpeedButton8Click();
    EXPECT_EQ(dialogs.texts().back(), "Verifikacija NEUSPESNA!! Ponovi programiranje. ");
}

TEST_F(EndToEnd, AVanishingDeviceNeitherCrashesNorHangsAndAPortChangeRecovers) {
    // The unit goes away ten frames into a read.
    std::thread pull([this] {
        // The eleventh frame is the tenth read, as the probe came first. This waits on a second
        // thread because the read below keeps the test's own thread busy until it ends.
        if (unit->awaitFrames(11)) {
            (*unit)->hangUp();
        }
    });
    patterns::PatternImage loaded;
    loaded.fill(7);
    form->PatternImage = loaded;
    dialogs.answers = {true};
    form->SpeedButton2Click();
    pull.join();
    // When exactly the device goes is up to the unit's thread; that the table stays is not.
    const std::string error = dialogs.texts().back();
    EXPECT_TRUE(error.starts_with("Laser nije odgovorio na ")) << error;
    // The count starts at character 24, after the fixed words. Addresses are read in ascending
    // order and a lost device stays lost, so the failures are the tail of the table: with 118
    // unanswered, the first is 128 - 118 = 10.
    EXPECT_TRUE(error.ends_with(
        " od 128 adresa (prva: " + std::to_string(128 - std::stoi(error.substr(24))) +
        "). Tabela nije promenjena."))
        << error;
    EXPECT_EQ(form->PatternImage, loaded);
    window->op->click(*form->Image1);
    EXPECT_EQ(form->Shape1->brushColor(), platform::clRed);

    // A new unit under the same name; choosing the port again claims it afresh.
    unit.reset();
    unit.emplace(link);
    // The partial texts select COM1, whose device path does not exist, and only the full text
    // claims the new unit. A change does not probe, so the click on Image1 is needed as well.
    window->op->type(*form->ComboBox1, "COM2");
    window->op->click(*form->Image1);
    EXPECT_EQ(form->Shape1->brushColor(), platform::clGreen);
}

TEST_F(EndToEnd, ASecondCopyCannotClaimThePortTheFirstHolds) {
    // Both windows live in one process, so the claim must also exclude a second holder within the
    // same process.
    RealWindow second(platform::ComDeviceAssignment{{"COM2:", link}});
    ASSERT_TRUE(second.show());
    EXPECT_EQ(second.dialogs.texts(), std::vector<std::string>{"Jos neko je zauzeo COM2 port!"});
    EXPECT_EQ(second.form.StatusBar1->color(), platform::clRed);
    EXPECT_EQ(form->Shape1->brushColor(), platform::clGreen);
}

// Replies held back as a kernel driver or a USB adapter holds them: the window still connects at
// start-up, and the table it reads and saves is the unit's, byte for byte.
class HeldBackReplies : public ::testing::TestWithParam<int> {};

TEST_P(HeldBackReplies, StartUpConnectsAndReadPlusSaveGiveTheUnitsEeprom) {
    TempDir dir;
    const std::string link = dir.file("ttyLaser");
    sim::LaserUnit::Faults faults;
    // The parameter is in milliseconds: 12 becomes 12,000,000 ns.
    faults.replyDelayNs = std::int64_t{GetParam()} * 1'000'000;
    ServedUnit unit(link, faults);
    RealWindow window(platform::ComDeviceAssignment{{"COM2:", link}});
    ASSERT_TRUE(window.show());
    TForm1& form = window.form;
    platform::ScriptedDialogs& dialogs = window.dialogs;
    EXPECT_EQ(form.Shape1->brushColor(), platform::clGreen);

    const std::string saved = dir.file("unit.bin");
    dialogs.answers = {true};
    dialogs.fileAnswers = {std::string(saved)};
    window.op->click(*form.SpeedButton2);
    window.op->click(*form.SpeedButton4);
    const auto eeprom = unit->snapshot().eeprom;
    // Comparing vectors checks the length too, so a short or padded file fails.
    EXPECT_EQ(TempDir::read(saved), std::vector<std::uint8_t>(eeprom.begin(), eeprom.end()));
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, HeldBackReplies, ::testing::Values(12, 20),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

}  // namespace
