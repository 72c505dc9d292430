/*
 * Checks how the terminal's settings are read and logged. The first test asks a unit that is not
 * running for its settings after each change made from the program's side; the second mixes
 * changes with probes and checks the order of the log lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/FrameLog.h"
#include "sim/PtyUnit.h"
#include "tests/ptyunit/ProgramSide.h"

namespace {

TEST(PtyUnitLine, SettingsReadTheTerminalAsTheProgramSetIt) {
    struct Case {
        speed_t speed;
        tcflag_t format;
        std::string expected;
    };
    const std::vector<Case> cases{
        {B4800, CS8, "4800 8N1"},
        {B38400, CS8 | CSTOPB, "38400 8N2"},
        {B50, CS8, "50 8N1"},
        {B4000000, CS8 | CSTOPB, "4000000 8N2"},
        // A pseudo-terminal carries 8 bits without parity whatever the program asks for.
        {B9600, CS7 | PARENB | PARODD, "9600 8N1"},
    };
    // run() is never called here: lineSettings() answers without it.
    sim::PtyUnit unit;
    ProgramSide program(unit.devicePath());
    for (const Case& c : cases) {
        ASSERT_TRUE(program.setLine(c.speed, c.format));
        EXPECT_EQ(unit.lineSettings(), c.expected);
    }
}

TEST(PtyUnitLine, EachChangeIsLoggedBeforeTheFramesThatFollowIt) {
    ServedUnit served;
    ProgramSide program(served->devicePath());
    // Waiting for the answer keeps the next setLine() from overtaking a probe still on its way,
    // which would blur the order under test.
    const auto probe = [&] {
        program.send({0x45, 0x00, 0x00});
        EXPECT_TRUE(program.reply());
    };

    ASSERT_TRUE(program.setLine(B4800, CS8));
    probe();
    probe();
    ASSERT_TRUE(program.setLine(B9600, CS8 | CSTOPB));
    probe();
    ASSERT_TRUE(program.setLine(B4800, CS8));
    probe();

    // Three settings and four frames. The second probe at 4800 adds no line of its own for the
    // setting, so settings stand at 0, 3 and 5 and frames at 1, 2, 4 and 6.
    const std::vector<std::string> lines = served.waitForLines(7);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "line 4800 8N1");
    EXPECT_EQ(lines[3], "line 9600 8N2");
    EXPECT_EQ(lines[5], "line 4800 8N1");
    // Every frame is timed from the first.
    const std::vector<sim::FrameRecord> frames = served->snapshot().frames;
    ASSERT_EQ(frames.size(), 4u);
    const std::size_t frameLines[] = {1, 2, 4, 6};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(lines[frameLines[i]], sim::FormatFrame(frames[i], frames[0].startNs));
    }
}

}  // namespace
