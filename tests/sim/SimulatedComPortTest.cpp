/*
 * Drives a simulated serial port, with a simulated laser unit on its far end, purely through
 * register reads and writes on a virtual clock. Nothing happens between two steps of a test: the
 * test moves the clock, then a register read or advance() lets the port catch up to the new time.
 * Only after that do the unit's recorded frames, the count of garbled bytes and the receive
 * register show what the elapsed time brought. The fixture holds clock, unit and port together,
 * and most expected instants are sums of write times and character times.
 */
#include "sim/SimulatedComPort.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "core/Clock.h"

namespace {

using device::Uart16550;
using namespace device::uart;
using sim::FrameRecord;
using sim::LaserUnit;
using sim::SimulatedComPort;

constexpr unsigned Data = 0, Ier = 1, Fifo = 2, Lcr = 3, Mcr = 4, Lsr = 5;
constexpr std::int64_t Ms = 1'000'000;
// Ten bits (start, eight data, stop) at 4800 baud take 2,083,333.3 ns, and the fraction is
// dropped.
constexpr std::int64_t CharNs = 2'083'333;  // one 8N1 character at 4800 baud

class SimulatedComPortTest : public testing::Test {
protected:
    // Bit 7 of the line control register turns offsets 0 and 1 into the divisor latch, so the
    // divisor goes in between the two Lcr writes. `lcr` must have that bit clear, or later writes
    // to Data would change the divisor instead of sending.
    void program(std::uint16_t divisor, std::uint8_t lcr) {
        port.write(Ier, 0x00);
        port.write(Lcr, 0x80);
        port.write(Data, divisor & 0xFF);
        port.write(Ier, divisor >> 8);
        port.write(Lcr, lcr);
        port.write(Fifo, 0xC7);
        port.write(Mcr, 0x0B);
    }
    // The divisor counts down from 115200 baud: 115200 / 24 = 4800.
    void program4800_8N1() { program(24, 0x03); }

    // Takes an absolute time and advances by the difference, so the calls within a test go in
    // ascending order.
    void at(std::int64_t ns) { clock.advanceNs(ns - clock.nowNs()); }

    // Leaves the clock at 10 ms, the moment the last byte is written, so a later at() starts from
    // there.
    void sendProbe() {
        for (std::int64_t ms : {0, 5, 10}) {
            at(ms * Ms);
            port.write(Data, ms == 0 ? 0x45 : 0x00);
        }
    }

    // The port refers to the clock and the unit, so it is declared last: it is then destroyed
    // first, while the unit it detaches from still exists.
    core::VirtualClock clock;
    LaserUnit unit;
    SimulatedComPort port{clock, &unit};
};

// With parity and two stop bits, 7E2 has 1 + 7 + 1 + 2 = 11 bits, or 1,145,833 ns at 9600 baud.
// The last case shows truncation rather than rounding: 7 bits at 115200 baud are 60,763.9 ns.
TEST_F(SimulatedComPortTest, CharacterTimeIsBitsOverBaudInWholeNanoseconds) {
    using Parity = device::Uart16550::Parity;
    EXPECT_EQ(SimulatedComPort::characterTimeNs({4800, 8, Parity::None, 1}), CharNs);
    EXPECT_EQ(SimulatedComPort::characterTimeNs({9600, 7, Parity::Even, 2}), 1'145'833);
    EXPECT_EQ(SimulatedComPort::characterTimeNs({115200, 5, Parity::None, 1}), 60'763);
}

// The last byte goes out from 10 ms to 12.08 ms and the reply needs one more character, so it
// lands at 14.17 ms, between the two reads.
TEST_F(SimulatedComPortTest, ProbeReplyCanBeReadAt15MsButNotAt14Ms) {
    program4800_8N1();
    sendProbe();
    at(14 * Ms);
    EXPECT_EQ(port.read(Data), 0);
    at(15 * Ms);
    EXPECT_EQ(port.read(Data), 0x4F);
}

TEST_F(SimulatedComPortTest, EachByteReachesTheUnitWhenFullyShiftedAndTheReplyOneCharacterLater) {
    program4800_8N1();
    sendProbe();
    at(12 * Ms + CharNs - 1);
    EXPECT_EQ(port.read(Lsr) & 0x01, 0);
    ASSERT_EQ(unit.frames.size(), 1u);
    // A frame starts when its first byte has fully arrived, not when it was written. The gaps also
    // run from arrival to arrival, so the shifting time cancels out and 5 ms remain.
    EXPECT_EQ(unit.frames[0].startNs, CharNs);
    EXPECT_EQ(unit.frames[0].gapsNs, (std::vector<std::int64_t>{5 * Ms, 5 * Ms}));

    at(10 * Ms + 2 * CharNs - 1);
    EXPECT_EQ(port.read(Lsr) & 0x01, 0);
    at(10 * Ms + 2 * CharNs);
    EXPECT_EQ(port.read(Lsr) & 0x01, 0x01);
}

TEST_F(SimulatedComPortTest, BytesWrittenBackToBackLeaveAtLineRate) {
    program4800_8N1();
    for (std::uint8_t byte : {0x52, 0x03, 0x03}) {
        port.write(Data, byte);
    }
    // The first byte went straight into the shift register, which leaves two in the FIFO. Lsr bit
    // 0x20 reports an empty FIFO, not an idle line: it is set at two characters, when the third
    // byte starts to shift.
    EXPECT_EQ(port.uart().txCount(), 2u);
    EXPECT_EQ(port.read(Lsr) & 0x20, 0);
    at(2 * CharNs);
    EXPECT_EQ(port.read(Lsr) & 0x20, 0x20);
    EXPECT_EQ(port.uart().txCount(), 0u);
    at(10 * Ms);
    port.advance();
    ASSERT_EQ(unit.frames.size(), 1u);
    EXPECT_EQ(unit.frames[0].startNs, CharNs);
    EXPECT_EQ(unit.frames[0].gapsNs, (std::vector<std::int64_t>{CharNs, CharNs}));
    EXPECT_EQ(port.read(Data), unit.eeprom[3]);
}

struct FormatCase {
    const char* name;
    std::uint16_t divisor;
    std::uint8_t lcr;
};

class WrongFormatTest : public SimulatedComPortTest,
                        public testing::WithParamInterface<FormatCase> {};

// All three probe bytes must count as garbled and none may open a frame. Even at 2400 baud a
// character takes 4.17 ms, so it fits the 5 ms spacing.
TEST_P(WrongFormatTest, ReachesTheUnitGarbled) {
    program(GetParam().divisor, GetParam().lcr);
    sendProbe();
    at(100 * Ms);
    port.advance();
    EXPECT_TRUE(unit.frames.empty());
    EXPECT_EQ(port.garbledBytes(), 3u);
    EXPECT_EQ(port.read(Data), 0);
}

INSTANTIATE_TEST_SUITE_P(
    SimulatedComPort, WrongFormatTest,
    testing::Values(FormatCase{"DeadLine", 0, 0x03}, FormatCase{"Baud9600", 12, 0x03},
                    FormatCase{"Baud2400", 48, 0x03}, FormatCase{"SevenDataBits", 24, 0x02},
                    FormatCase{"TwoStopBits", 24, 0x07}, FormatCase{"Parity", 24, 0x0B}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedComPortTest, ReplyIsGarbledWhenTheUartChangedFormatBeforeItArrived) {
    program4800_8N1();
    sendProbe();
    // By 13 ms the unit has the whole probe, while the reply is due only at 14.17 ms.
    at(13 * Ms);
    port.write(Lcr, 0x07);
    at(15 * Ms);
    port.advance();
    EXPECT_EQ(unit.frames.size(), 1u);
    EXPECT_EQ(port.garbledBytes(), 1u);
    EXPECT_EQ(port.uart().rxCount(), 0u);
}

TEST_F(SimulatedComPortTest, ByteKeepsTheFormatItStartedWith) {
    program4800_8N1();
    port.write(Data, 0x41);
    port.write(Lcr, 0x07);
    at(CharNs + 50 * Ms + 1);
    port.advance();
    EXPECT_EQ(port.garbledBytes(), 0u);
    ASSERT_EQ(unit.frames.size(), 1u);
    EXPECT_EQ(unit.frames[0].outcome, FrameRecord::Outcome::Dropped);
    EXPECT_EQ(unit.frames[0].bytes, std::vector<std::uint8_t>{0x41});
}

TEST_F(SimulatedComPortTest, ClearingTheTransmitFifoLetsTheShiftingByteFinish) {
    program4800_8N1();
    for (std::uint8_t byte : {0x45, 0x00, 0x00}) {
        port.write(Data, byte);
    }
    // 0xC5 clears the transmit FIFO but, without bit 0x02, not the receive one.
    port.write(Fifo, 0xC5);
    at(100 * Ms);
    port.advance();
    ASSERT_EQ(unit.frames.size(), 1u);
    EXPECT_EQ(unit.frames[0].outcome, FrameRecord::Outcome::Dropped);
    EXPECT_EQ(unit.frames[0].bytes, std::vector<std::uint8_t>{0x45});
    EXPECT_EQ(port.read(Data), 0);
}

TEST_F(SimulatedComPortTest, HalfFrameTimesOutWhileTheProgramOnlyReads) {
    program4800_8N1();
    port.write(Data, 0x50);
    at(10 * Ms);
    port.write(Data, 80);
    // Exactly 50 ms after the last byte's arrival the frame is still open; one nanosecond more
    // drops it.
    at(10 * Ms + CharNs + 50 * Ms);
    port.read(Lsr);
    EXPECT_TRUE(unit.frames.empty());
    at(10 * Ms + CharNs + 50 * Ms + 1);
    port.read(Lsr);
    ASSERT_EQ(unit.frames.size(), 1u);
    EXPECT_EQ(unit.frames[0].outcome, FrameRecord::Outcome::Dropped);
}

struct ReplyErrorCase {
    const char* name;
    std::uint8_t replyLineErrors;
    std::optional<std::uint8_t> stray;
    std::vector<std::pair<unsigned, std::uint8_t>> reads;  // offset, value
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes.
void PrintTo(const ReplyErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class ReplyLineErrorTest : public SimulatedComPortTest,
                           public testing::WithParamInterface<ReplyErrorCase> {};

// 0x60: the transmitter is idle; 0x01 data ready; 0x80 an error in the FIFO.
TEST_P(ReplyLineErrorTest, ArriveInTheUartWithTheReply) {
    unit.faults.replyLineErrors = GetParam().replyLineErrors;
    unit.faults.strayBeforeReply = GetParam().stray;
    program4800_8N1();
    sendProbe();
    at(20 * Ms);
    for (const auto& [offset, value] : GetParam().reads) {
        EXPECT_EQ(port.read(offset), value) << "offset " << offset;
    }
}

// The order of reads matters, since reading Lsr clears the error bits: 0xE9 is 0x61 with 0x80 and
// the framing bit 0x08, and the next read gives 0x61. With a stray byte in front, 0xE1 reports an
// error further back, and 0x08 appears only once 0x11 has been read.
INSTANTIATE_TEST_SUITE_P(
    SimulatedComPort, ReplyLineErrorTest,
    testing::Values(
        ReplyErrorCase{"Clean", 0, {}, {{Lsr, 0x61}, {Data, 0x4F}, {Lsr, 0x60}}},
        ReplyErrorCase{
            "FramingError", LsrFramingError, {}, {{Lsr, 0xE9}, {Lsr, 0x61}, {Data, 0x4F}}},
        ReplyErrorCase{"ParityError", LsrParityError, {}, {{Lsr, 0xE5}, {Data, 0x4F}}},
        ReplyErrorCase{
            "BreakReadsAsZeroWithAFramingError", LsrBreak, {}, {{Lsr, 0xF9}, {Data, 0x00}}},
        ReplyErrorCase{"AStrayByteBeforeItComesClean",
                       LsrFramingError,
                       0x11,
                       {{Lsr, 0xE1}, {Data, 0x11}, {Lsr, 0xE9}, {Data, 0x4F}, {Lsr, 0x60}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimulatedComPort, WithNothingAttachedBytesVanishAndNothingArrives) {
    core::VirtualClock clock;
    SimulatedComPort port(clock, nullptr);
    port.write(Lcr, 0x80);
    port.write(Data, 24);
    port.write(Lcr, 0x03);
    port.write(Fifo, 0xC7);
    port.write(Data, 0x45);
    clock.advanceMs(20);
    EXPECT_EQ(port.read(Data), 0);
    EXPECT_EQ(port.read(Lsr), 0x60);
    EXPECT_EQ(port.garbledBytes(), 0u);
    EXPECT_EQ(port.unit(), nullptr);
}

// The port hooks itself into the unit's sendWithErrors; its destructor must empty that, or a unit
// that outlives it would call into a dead object.
TEST(SimulatedComPort, StopsTakingTheUnitsRepliesWhenDestroyed) {
    core::VirtualClock clock;
    LaserUnit unit;
    {
        SimulatedComPort port(clock, &unit);
        EXPECT_EQ(port.unit(), &unit);
        EXPECT_TRUE(static_cast<bool>(unit.sendWithErrors));
    }
    EXPECT_FALSE(static_cast<bool>(unit.sendWithErrors));
}

}  // namespace
