/*
 * Runs conversations with a unit over a real terminal: ProgramSide writes frames byte by byte and
 * reads the answers, while the unit's log lines and snapshot show what it made of them. Where a
 * command is answered, reply() is the wait for it. A write command or a dropped frame sends
 * nothing back, so those tests wait for a number of log lines before they look at the snapshot.
 * The line setting takes up a log line too, which is why the counts are one higher than the frames
 * sent.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sim/FrameLog.h"
#include "sim/PtyUnit.h"
#include "tests/ptyunit/ProgramSide.h"

namespace {

using sim::FrameRecord;
using Outcome = FrameRecord::Outcome;
using namespace std::chrono_literals;

constexpr std::int64_t Ms = 1'000'000;

class ConversationTest : public testing::Test {
protected:
    // EXPECT, because gtest's fatal assertions cannot be used in a constructor.
    ConversationTest() { EXPECT_TRUE(program.setLine(B4800, CS8)); }

    std::vector<FrameRecord> frames() const { return served->snapshot().frames; }

    // Must stay declared before `program`, whose initializer asks it for the device path.
    // Destruction then runs the other way round: the program's end closes while the unit still
    // exists.
    ServedUnit served;
    ProgramSide program{served->devicePath()};
};

TEST_F(ConversationTest, ProbeIsAnsweredAndLoggedAfterTheLine) {
    program.send({0x45, 0x00, 0x00});
    EXPECT_EQ(program.reply(), std::uint8_t{0x4F});

    const std::vector<std::string> lines = served.waitForLines(2);
    ASSERT_EQ(frames().size(), 1u);
    const FrameRecord frame = frames()[0];
    EXPECT_EQ(frame.bytes, (std::vector<std::uint8_t>{0x45, 0x00, 0x00}));
    // The first frame is the log's origin.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"line 4800 8N1", sim::FormatFrame(frame, frame.startNs)}));
}

// A unit thread scheduled late reads two bytes at once; of a few frames, one shows the pauses.
TEST_F(ConversationTest, BytesAreTimedAsTheyArrive) {
    // A frame of three bytes has two gaps. The limit of 4 ms leaves 1 ms of slack under the 5 ms
    // pauses sent.
    const auto pausesShown = [](const FrameRecord& frame) {
        return frame.gapsNs.size() == 2 && frame.gapsNs[0] >= 4 * Ms && frame.gapsNs[1] >= 4 * Ms;
    };
    for (int attempt = 0; attempt < 20; ++attempt) {
        program.send({0x45, 0x00, 0x00}, 5ms);
        ASSERT_TRUE(program.reply());
        if (pausesShown(frames().back())) {
            return;
        }
    }
    ADD_FAILURE() << "no frame showed its 5 ms pauses";
}

TEST_F(ConversationTest, ReadAnswersTheEepromByteAndWriteChangesIt) {
    served->update([](sim::LaserUnit& unit) { unit.eeprom[5] = 0x33; });
    program.send({0x52, 5, 5});
    EXPECT_EQ(program.reply(), std::uint8_t{0x33});

    program.send({0x57, 5, 0x77}, 10ms);
    // The write is not answered, so its log line is the only sign that it has been carried out:
    // one line for the setting, one for the read, one for the write.
    served.waitForLines(3);
    EXPECT_EQ(served->snapshot().eeprom[5], 0x77);

    program.send({0x52, 5, 5});
    EXPECT_EQ(program.reply(), std::uint8_t{0x77});
}

TEST_F(ConversationTest, HalfFrameIsDroppedAfterSilenceAndTheNextFrameIsServed) {
    // Two bytes of a frame of three, and nothing after them: the drop has to come from the silence
    // itself, not from a later byte.
    program.send({0x52, 5});
    const std::vector<std::string> lines = served.waitForLines(2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[1].ends_with("  dropped")) << lines[1];
    EXPECT_EQ(frames()[0].bytes, (std::vector<std::uint8_t>{0x52, 5}));
    EXPECT_EQ(frames()[0].outcome, Outcome::Dropped);

    program.send({0x45, 0x00, 0x00});
    EXPECT_EQ(program.reply(), std::uint8_t{0x4F});
}

TEST(PtyUnitFaults, FaultsGivenAtConstructionShapeTheAnswers) {
    sim::LaserUnit::Faults faults;
    faults.probeReply = 0x58;
    faults.readReply = 0x11;
    ServedUnit served({}, faults);
    ProgramSide program(served->devicePath());
    program.send({0x45, 0x00, 0x00});
    EXPECT_EQ(program.reply(), std::uint8_t{0x58});
    program.send({0x52, 5, 5});
    EXPECT_EQ(program.reply(), std::uint8_t{0x11});
}

// A fresh terminal would hold the reply back until a newline, echo it to the unit as a byte of
// its own and turn the program's 0x0A into 0x0D 0x0A.
TEST(PtyUnitStart, BytesPassUnchangedBeforeTheProgramSetsTheLine) {
    ServedUnit served;
    ProgramSide program(served->devicePath());
    EXPECT_EQ(served->lineSettings(), "9600 8N1");

    program.send({0x45, 0x00, 0x00});
    EXPECT_EQ(program.reply(), std::uint8_t{0x4F});
    program.send({0x57, 5, 0x0A});
    // Neither a reply nor a set line marks the end of the write here, so the log is waited for
    // before the snapshot is taken.
    served.waitForLines(3);

    const std::vector<FrameRecord> frames = served->snapshot().frames;
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].bytes, (std::vector<std::uint8_t>{0x45, 0x00, 0x00}));
    EXPECT_EQ(frames[1].bytes, (std::vector<std::uint8_t>{0x57, 5, 0x0A}));
}

}  // namespace
