/*
 * Feeds a simulated laser unit bytes with made-up arrival times and checks its replies, its state
 * and its record of frames. A command byte opens a three-byte frame, which is executed or rejected
 * when the third byte arrives; an unknown byte is recorded alone as ignored. The time-out is
 * judged from the times passed to receive() and idle(), so no test has to wait, but the times must
 * move forward. The fixture collects the reply bytes, and the unit's fault settings alter what it
 * takes in, stores or sends.
 */
#include "sim/LaserUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "device/Uart16550Registers.h"

namespace {

using sim::FrameRecord;
using sim::LaserUnit;
using Outcome = FrameRecord::Outcome;

// Nanoseconds in a millisecond; the unit's times are all in nanoseconds.
constexpr std::int64_t Ms = 1'000'000;

class LaserUnitTest : public testing::Test {
protected:
    // The callback drops the time of sending, so replies shows the order of the bytes but not when
    // they were sent.
    LaserUnitTest() {
        unit.send = [this](std::uint8_t byte, std::int64_t) { replies.push_back(byte); };
    }

    // Feeds bytes `gapNs` apart, starting at `startNs`; returns when the last one arrived.
    std::int64_t feed(const std::vector<std::uint8_t>& bytes, std::int64_t startNs = 0,
                      std::int64_t gapNs = 5 * Ms) {
        std::int64_t at = startNs;
        for (std::uint8_t byte : bytes) {
            unit.receive(byte, at);
            at += gapNs;
        }
        // The loop has already stepped one gap past the last byte. Three bytes from 0 at 5 ms
        // arrive at 0, 5 and 10 ms; the counter ends at 15 ms and 10 ms is returned. For no bytes
        // the result would lie one gap before the start.
        return at - gapNs;
    }

    // Reduces the frames to their outcomes, so one comparison checks their number, order and
    // result.
    std::vector<Outcome> outcomes() const {
        std::vector<Outcome> result;
        for (const FrameRecord& frame : unit.frames) {
            result.push_back(frame.outcome);
        }
        return result;
    }

    LaserUnit unit;
    std::vector<std::uint8_t> replies;
};

TEST_F(LaserUnitTest, ProbeAnswersOAndRecordsArrivalAndGaps) {
    unit.receive(0x45, 7 * Ms);
    unit.receive(0x00, 12 * Ms);
    // Two bytes are not yet a frame: the answer must wait for the third.
    EXPECT_TRUE(replies.empty());
    unit.receive(0x00, 22 * Ms);
    EXPECT_EQ(replies, std::vector<std::uint8_t>{0x4F});
    ASSERT_EQ(unit.frames.size(), 1u);
    const FrameRecord& frame = unit.frames[0];
    EXPECT_EQ(frame.outcome, Outcome::Executed);
    EXPECT_EQ(frame.startNs, 7 * Ms);
    EXPECT_EQ(frame.bytes, (std::vector<std::uint8_t>{0x45, 0x00, 0x00}));
    // A gap is the time since the byte before, so arrivals at 7, 12 and 22 ms give two gaps for
    // three bytes.
    EXPECT_EQ(frame.gapsNs, (std::vector<std::int64_t>{5 * Ms, 10 * Ms}));
}

// One speed frame and both motor speeds expected after it. The motor not addressed must keep its
// initial 50.
struct SpeedCase {
    std::uint8_t command;
    std::uint8_t value;
    std::uint8_t closing;
    std::uint8_t m1;
    std::uint8_t m2;
};

class SpeedTest : public LaserUnitTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedTest, SetsTheMotorSpeedAsSentWithoutReply) {
    const SpeedCase& c = GetParam();
    feed({c.command, c.value, c.closing});
    EXPECT_EQ(unit.m1Speed, c.m1);
    EXPECT_EQ(unit.m2Speed, c.m2);
    EXPECT_TRUE(replies.empty());
    EXPECT_EQ(outcomes(), std::vector<Outcome>{Outcome::Executed});
}

// Both closing bytes, 0x00 and 0x20, are accepted, and the value is taken over unchecked from 0 to
// 255.
INSTANTIATE_TEST_SUITE_P(LaserUnit, SpeedTest,
                         testing::Values(SpeedCase{0x50, 73, 0x00, 73, 50},
                                         SpeedCase{0x50, 0, 0x20, 0, 50},
                                         SpeedCase{0x50, 255, 0x00, 255, 50},
                                         SpeedCase{0x70, 12, 0x00, 50, 12},
                                         SpeedCase{0x70, 200, 0x20, 50, 200}));

TEST_F(LaserUnitTest, SpeedWithAnUnknownClosingByteIsRejected) {
    feed({0x50, 73, 0x01});
    // Starts at 20 ms, 10 ms after the first frame's last byte, as times may not run backwards
    // between two feeds.
    feed({0x70, 73, 0xFF}, 20 * Ms);
    EXPECT_EQ(unit.m1Speed, 50);
    EXPECT_EQ(unit.m2Speed, 50);
    EXPECT_EQ(outcomes(), (std::vector<Outcome>{Outcome::Rejected, Outcome::Rejected}));
}

TEST_F(LaserUnitTest, LocksAndUnlocksTheKeypad) {
    feed({0x41, 0, 0});
    EXPECT_TRUE(unit.keypadLocked);
    feed({0x61, 0, 0}, 20 * Ms);
    EXPECT_FALSE(unit.keypadLocked);
    EXPECT_TRUE(replies.empty());
}

// The closing byte of a read may repeat the address or be zero. At address 0 the two forms are the
// same frame.
TEST_F(LaserUnitTest, ReadAnswersTheEepromByteWithAddressOrZeroClosing) {
    unit.eeprom[0] = 11;
    unit.eeprom[5] = 22;
    unit.eeprom[127] = 33;
    feed({0x52, 5, 5});
    feed({0x52, 127, 0}, 20 * Ms);
    feed({0x52, 0, 0}, 40 * Ms);
    EXPECT_EQ(replies, (std::vector<std::uint8_t>{22, 33, 11}));
}

TEST_F(LaserUnitTest, WriteStoresTheByteSilently) {
    feed({0x57, 127, 0xA5});
    EXPECT_EQ(unit.eeprom[127], 0xA5);
    EXPECT_TRUE(replies.empty());
    EXPECT_EQ(outcomes(), std::vector<Outcome>{Outcome::Executed});
}

TEST_F(LaserUnitTest, FramesOutsideTheEepromOrWithAWrongClosingAreRejectedWithoutEffect) {
    const auto before = unit.eeprom;
    // Addresses end at 127. The first frame's closing matches its address, so the address alone is
    // wrong; in 0x52, 5, 6 it is the closing alone. A write's third byte is the data, so there
    // just the address can be refused.
    const std::vector<std::vector<std::uint8_t>> frames = {
        {0x52, 128, 128}, {0x52, 255, 0}, {0x52, 5, 6}, {0x57, 128, 1}, {0x57, 200, 1}};
    std::int64_t at = 0;
    for (const auto& frame : frames) {
        at = feed(frame, at) + 20 * Ms;
    }
    EXPECT_TRUE(replies.empty());
    EXPECT_EQ(unit.eeprom, before);
    EXPECT_EQ(outcomes(), std::vector<Outcome>(frames.size(), Outcome::Rejected));
}

TEST_F(LaserUnitTest, UnknownByteIsIgnoredAloneAndStartsNoFrame) {
    std::vector<FrameRecord> seen;
    unit.onFrame = [&](const FrameRecord& frame) { seen.push_back(frame); };
    // 0x4F is what the unit itself answers to a probe, not a command. The five bytes arrive at 0,
    // 5, 10, 15 and 20 ms, so the probe frame starts at 10 ms.
    feed({0x00, 0x4F, 0x45, 0x00, 0x00});
    EXPECT_EQ(replies, std::vector<std::uint8_t>{0x4F});
    EXPECT_EQ(outcomes(),
              (std::vector<Outcome>{Outcome::Ignored, Outcome::Ignored, Outcome::Executed}));
    // The callback reports ignored bytes as well as executed frames.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].bytes, std::vector<std::uint8_t>{0x4F});
    EXPECT_EQ(seen[1].startNs, 5 * Ms);
    EXPECT_TRUE(seen[1].gapsNs.empty());
    EXPECT_EQ(seen[2].startNs, 10 * Ms);
}

TEST_F(LaserUnitTest, HalfFrameIsDroppedAfterMoreThan50MsAndTheLateByteStartsANewFrame) {
    unit.receive(0x50, 0);
    unit.receive(80, 10 * Ms);
    // One nanosecond over the limit, counted from the last byte at 10 ms and not from the frame's
    // start. Were the half frame kept, 0x45 would be taken as its closing byte.
    const std::int64_t late = 60 * Ms + 1;
    feed({0x45, 0, 0}, late);
    EXPECT_EQ(unit.m1Speed, 50);
    EXPECT_EQ(replies, std::vector<std::uint8_t>{0x4F});
    ASSERT_EQ(unit.frames.size(), 2u);
    EXPECT_EQ(unit.frames[0].outcome, Outcome::Dropped);
    EXPECT_EQ(unit.frames[0].bytes, (std::vector<std::uint8_t>{0x50, 80}));
    // The overlong gap belongs to neither frame: the dropped one lists just the 10 ms between its
    // own two bytes.
    EXPECT_EQ(unit.frames[0].gapsNs, std::vector<std::int64_t>{10 * Ms});
    EXPECT_EQ(unit.frames[1].outcome, Outcome::Executed);
    EXPECT_EQ(unit.frames[1].startNs, late);
}

TEST_F(LaserUnitTest, GapOfExactly50MsKeepsTheFrame) {
    unit.receive(0x50, 0);
    unit.receive(80, 50 * Ms);
    // Exactly 50 ms after the last byte, so neither this call nor the byte that follows may drop
    // the frame. The frame as a whole lasts 100 ms, which shows that the limit applies to each
    // gap.
    unit.idle(100 * Ms);
    unit.receive(0x00, 100 * Ms);
    EXPECT_EQ(unit.m1Speed, 80);
    EXPECT_EQ(outcomes(), std::vector<Outcome>{Outcome::Executed});
}

TEST_F(LaserUnitTest, IdleDropsAHalfFrameOnlyAfterTheTimeout) {
    unit.receive(0x50, 0);
    unit.receive(80, 10 * Ms);
    unit.idle(60 * Ms);
    EXPECT_TRUE(unit.frames.empty());
    unit.idle(60 * Ms + 1);
    EXPECT_EQ(outcomes(), std::vector<Outcome>{Outcome::Dropped});
    // The half frame is already gone, so a later idle() must not record it twice.
    unit.idle(200 * Ms);
    EXPECT_EQ(unit.frames.size(), 1u);
}

TEST_F(LaserUnitTest, SilentUnitTakesNothingIn) {
    unit.faults.silent = true;
    // Four complete frames that would each leave a trace, then a lone 0x50. Had that byte been
    // taken in, the idle() at 1000 ms would record a dropped frame.
    feed({0x45, 0, 0, 0x50, 9, 0, 0x41, 0, 0, 0x57, 3, 1, 0x50});
    unit.idle(1000 * Ms);
    EXPECT_TRUE(replies.empty());
    EXPECT_TRUE(unit.frames.empty());
    EXPECT_EQ(unit.m1Speed, 50);
    EXPECT_FALSE(unit.keypadLocked);
    EXPECT_EQ(unit.eeprom, LaserUnit::demoTable());
}

TEST_F(LaserUnitTest, FaultyRepliesReplaceProbeAndReadAnswers) {
    // Zero is a reply like any other here: a 0x00 byte is sent, which differs from sending
    // nothing.
    unit.faults.probeReply = 0x00;
    unit.faults.readReply = 0x99;
    feed({0x45, 0, 0});
    feed({0x52, 1, 1}, 20 * Ms);
    feed({0x52, 2, 0}, 40 * Ms);
    EXPECT_EQ(replies, (std::vector<std::uint8_t>{0x00, 0x99, 0x99}));
}

// The reply and its duplicate carry the line errors; the stray byte, the echo and the noise
// are the line's own and come clean. A line without errors (a pseudo-terminal) gets the data.
TEST_F(LaserUnitTest, ReplyLineErrorsGoWithEachReplyAndABreakReadsAsZero) {
    using device::uart::LsrBreak;
    using device::uart::LsrParityError;
    // A byte as sent with its error bits; the comparison lets whole sequences be checked at once.
    struct Sent {
        std::uint8_t byte;
        std::uint8_t errors;
        bool operator==(const Sent&) const = default;
    };
    unit.faults.strayBeforeReply = 0x11;
    unit.faults.duplicateAfterNs = 1 * Ms;
    unit.faults.echo = true;
    unit.faults.replyLineErrors = LsrBreak;
    feed({0x45, 0, 0});
    // The three echoed bytes come first, then the stray byte, then the reply and its duplicate.
    // Both read 0x00 instead of 0x4F because of the break.
    EXPECT_EQ(replies, (std::vector<std::uint8_t>{0x45, 0, 0, 0x11, 0x00, 0x00}));

    std::vector<Sent> sent;
    // Once set, this callback gets the bytes in place of send, which is why replies stays empty
    // below.
    unit.sendWithErrors = [&](std::uint8_t byte, std::int64_t, std::uint8_t errors) {
        sent.push_back({byte, errors});
    };
    replies.clear();
    unit.faults.noiseEveryNs = 7 * Ms;
    unit.faults.replyLineErrors = LsrParityError;
    feed({0x52, 3, 3}, 20 * Ms);
    EXPECT_TRUE(replies.empty());
    const std::uint8_t byte = unit.eeprom[3];
    // The frame's bytes arrive at 20, 25 and 30 ms, and one noise byte falls between the second
    // and third echo. A parity error, unlike a break, leaves the reply's data as it was.
    EXPECT_EQ(sent, (std::vector<Sent>{{0x52, 0},
                                       {3, 0},
                                       {LaserUnit::NoiseByte, 0},
                                       {3, 0},
                                       {0x11, 0},
                                       {byte, LsrParityError},
                                       {byte, LsrParityError}}));
}

TEST_F(LaserUnitTest, ForgetfulAddressKeepsItsOldByteWhileOthersStore) {
    unit.faults.forgetfulAddress = 7;
    const std::uint8_t old = unit.eeprom[7];
    // Adding one makes the written value differ from the old one, even at 255, where the cast
    // wraps it to 0. Otherwise a stored byte could pass for a forgotten one.
    feed({0x57, 7, static_cast<std::uint8_t>(old + 1)});
    feed({0x57, 8, 0xEE}, 20 * Ms);
    EXPECT_EQ(unit.eeprom[7], old);
    EXPECT_EQ(unit.eeprom[8], 0xEE);
    // The forgotten write still counts as executed; just reading the address back reveals it.
    EXPECT_EQ(outcomes(), (std::vector<Outcome>{Outcome::Executed, Outcome::Executed}));
}

TEST(LaserUnit, ShipsWithSpeedsThatSweepBothWaysAroundFiftyWithStops) {
    const LaserUnit unit;
    EXPECT_EQ(unit.eeprom, LaserUnit::demoTable());
    // Checks addresses 0 to 63 and 64 to 127 separately, so one half cannot make up for what the
    // other lacks.
    for (std::size_t half = 0; half < 2; ++half) {
        const auto begin = unit.eeprom.begin() + half * 64;
        const auto end = begin + 64;
        EXPECT_TRUE(std::all_of(begin, end, [](std::uint8_t v) { return v <= 99; }));
        EXPECT_TRUE(std::any_of(begin, end, [](std::uint8_t v) { return v > 50; }));
        EXPECT_TRUE(std::any_of(begin, end, [](std::uint8_t v) { return v < 50; }));
        // 50 is the middle value, neither above nor below, and must occur at least four times in
        // each half.
        EXPECT_GE(std::count(begin, end, 50), 4);
    }
}

}  // namespace
