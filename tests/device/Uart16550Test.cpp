/*
 * These tests drive a bare Uart16550 in memory: register reads and writes stand for the program's
 * side, receive() and overrun() for bytes coming in from the line, takeTransmit() for bytes going
 * out. The fixed-sequence tests walk through one behaviour each, and the parameterised ones run
 * tables of register values through the same steps. Reading the line status or the data register
 * changes the chip's state, so the order of the expectations is part of what is tested. Nearly
 * every test builds its own chip in the power-on state, and FcrClearTest fills one in SetUp, so no
 * test depends on another.
 */
#include "device/Uart16550.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace {

using device::Uart16550;

// Register offsets, three of them with two meanings. Fifo takes the FIFO control value when
// written and gives the interrupt identification when read. Data and Ier reach the two divisor
// bytes instead while bit 7 of Lcr is set.
constexpr unsigned Data = 0, Ier = 1, Fifo = 2, Lcr = 3, Mcr = 4, Lsr = 5, Msr = 6, Scr = 7;

// Opens the divisor latch with bit 7 of Lcr, writes the low byte, then the high one, and closes
// the latch with the final line format. For 0x0180 that is 0x80 to Data and 0x01 to Ier. `lcr`
// must have bit 7 clear, or later Data and Ier accesses would still reach the divisor.
void setDivisor(Uart16550& uart, std::uint16_t divisor, std::uint8_t lcr) {
    uart.write(Lcr, 0x80);
    uart.write(Data, divisor & 0xFF);
    uart.write(Ier, divisor >> 8);
    uart.write(Lcr, lcr);
}

// A divisor of 0 must give 0 baud, not a division by zero. The 0x01 read from Fifo means no
// interrupt pending and, with the top two bits clear, FIFOs off; 0x60 is an idle transmitter with
// no data received.
TEST(Uart16550, PowersOnWithDeadLineFifosOffAndNothingPending) {
    Uart16550 uart;
    EXPECT_EQ(uart.divisor(), 0);
    EXPECT_EQ(uart.lineSettings().baud, 0u);
    EXPECT_FALSE(uart.fifoEnabled());
    EXPECT_EQ(uart.read(Fifo), 0x01);
    EXPECT_EQ(uart.read(Lsr), 0x60);
    EXPECT_EQ(uart.read(Data), 0);
    EXPECT_EQ(uart.read(Msr), 0);
}

// Each piece of state checked below is first moved away from its power-on value, so that one the
// reset leaves out shows up. The received byte carries a framing error, which must not survive in
// the line status either.
TEST(Uart16550, ResetRestoresPowerOnState) {
    Uart16550 uart;
    setDivisor(uart, 24, 0x03);
    uart.write(Fifo, 0xC1);
    uart.write(Mcr, 0x0B);
    uart.write(Scr, 0x5A);
    uart.receive(0x4F, device::uart::LsrFramingError);
    uart.write(Data, 0x45);
    uart.reset();
    EXPECT_EQ(uart.read(Lsr), 0x60);
    EXPECT_EQ(uart.divisor(), 0);
    EXPECT_EQ(uart.lcr(), 0);
    EXPECT_EQ(uart.mcr(), 0);
    EXPECT_EQ(uart.read(Scr), 0);
    EXPECT_FALSE(uart.fifoEnabled());
    EXPECT_EQ(uart.rxCount(), 0u);
    EXPECT_EQ(uart.txCount(), 0u);
}

// With the latch open, 0x18 and 0x01 form 0x0118, and neither the transmit FIFO nor the interrupt
// enables notice the writes. Once it is closed the same offsets leave the divisor alone, and Data
// has two sides: the written 0x45 waits to be sent while the read returns the received 0x4F.
TEST(Uart16550, DivisorLatchTakesOverOffsetsZeroAndOneOnlyWhileDlabIsSet) {
    Uart16550 uart;
    uart.write(Lcr, 0x83);
    uart.write(Data, 0x18);
    uart.write(Ier, 0x01);
    EXPECT_EQ(uart.divisor(), 0x0118);
    EXPECT_EQ(uart.read(Data), 0x18);
    EXPECT_EQ(uart.read(Ier), 0x01);
    EXPECT_EQ(uart.txCount(), 0u);
    EXPECT_EQ(uart.ier(), 0);

    uart.write(Lcr, 0x03);
    uart.write(Ier, 0x05);
    uart.write(Data, 0x45);
    uart.receive(0x4F);
    EXPECT_EQ(uart.divisor(), 0x0118);
    EXPECT_EQ(uart.read(Ier), 0x05);
    EXPECT_EQ(uart.txCount(), 1u);
    EXPECT_EQ(uart.read(Data), 0x4F);
}

struct LineCase {
    std::uint16_t divisor;
    std::uint8_t lcr;
    Uart16550::LineSettings expected;
};

class LineSettingsTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineSettingsTest, FollowDivisorAndLcr) {
    Uart16550 uart;
    setDivisor(uart, GetParam().divisor, GetParam().lcr);
    EXPECT_EQ(uart.lineSettings(), GetParam().expected);
}

constexpr auto None = Uart16550::Parity::None;

// The baud rate is 115200 divided by the divisor, rounded down: 7 gives 16457. The low two bits of
// the LCR add to a word length of 5, bit 2 asks for two stop bits and bit 3 switches parity on.
// Bits 4 and 5 only choose its kind, so 0x33, with bit 3 clear, still means no parity.
INSTANTIATE_TEST_SUITE_P(
    Uart16550, LineSettingsTest,
    testing::Values(LineCase{24, 0x03, {4800, 8, None, 1}}, LineCase{12, 0x03, {9600, 8, None, 1}},
                    LineCase{1, 0x00, {115200, 5, None, 1}}, LineCase{7, 0x01, {16457, 6, None, 1}},
                    LineCase{24, 0x06, {4800, 7, None, 2}},
                    LineCase{24, 0x0B, {4800, 8, Uart16550::Parity::Odd, 1}},
                    LineCase{24, 0x1B, {4800, 8, Uart16550::Parity::Even, 1}},
                    LineCase{24, 0x2B, {4800, 8, Uart16550::Parity::Mark, 1}},
                    LineCase{24, 0x3B, {4800, 8, Uart16550::Parity::Space, 1}},
                    LineCase{24, 0x33, {4800, 8, None, 1}},
                    LineCase{0x0180, 0x03, {300, 8, None, 1}}, LineCase{0, 0x03, {0, 8, None, 1}}));

// Opening the latch and changing the divisor stay silent, since the rate is incomplete between its
// two bytes. The closing write tells the finished settings, here 115200 / 12 = 9600, and an
// identical second write tells them again: a listener must expect repeats.
TEST(Uart16550, TellsTheLineOnEveryLcrWriteWithTheLatchClosed) {
    Uart16550 uart;
    std::vector<Uart16550::LineSettings> told;
    uart.onLineChange = [&](const Uart16550::LineSettings& line) { told.push_back(line); };
    uart.write(Lcr, 0x80);
    uart.write(Data, 12);
    uart.write(Ier, 0);
    EXPECT_TRUE(told.empty());
    uart.write(Lcr, 0x1B);
    uart.write(Lcr, 0x1B);
    uart.write(Data, 0x45);
    EXPECT_EQ(told,
              (std::vector<Uart16550::LineSettings>(2, {9600, 8, Uart16550::Parity::Even, 1})));
}

// `received` is the number of bytes that arrive after both registers are set.
struct IirCase {
    const char* name;
    std::uint8_t fcr;
    std::uint8_t ier;
    unsigned received;
    std::uint8_t expected;
};

class IirTest : public testing::TestWithParam<IirCase> {};

// The bytes come last because switching the FIFOs on would empty them.
TEST_P(IirTest, ReportsFifoStateAndEnabledPendingInterrupt) {
    Uart16550 uart;
    uart.write(Fifo, GetParam().fcr);
    uart.write(Ier, GetParam().ier);
    for (unsigned i = 0; i < GetParam().received; ++i) {
        uart.receive(static_cast<std::uint8_t>(i));
    }
    EXPECT_EQ(uart.read(Fifo), GetParam().expected);
}

// In the expected values 0xC0 says the FIFOs are on; the low bits are 0x01 for nothing pending,
// 0x02 for an empty transmitter and 0x04 for received data. FCR 0xC1 sets the trigger level to 14,
// so 13 bytes still read 0xC1 and the 14th turns that into 0xC4. With both interrupts enabled and
// due, only the received data is reported.
INSTANTIATE_TEST_SUITE_P(Uart16550, IirTest,
                         testing::Values(IirCase{"FifosOnInterruptsOff", 0xC7, 0x00, 0, 0xC1},
                                         IirCase{"FifosOffInterruptsOff", 0x00, 0x00, 0, 0x01},
                                         IirCase{"DataButRxInterruptOff", 0xC1, 0x00, 14, 0xC1},
                                         IirCase{"ThrEmptyEnabled", 0xC1, 0x02, 0, 0xC2},
                                         IirCase{"FifoOffAnyDataIsAvailable", 0x00, 0x01, 1, 0x04},
                                         IirCase{"BelowTriggerLevel14", 0xC1, 0x01, 13, 0xC1},
                                         IirCase{"AtTriggerLevel14", 0xC1, 0x01, 14, 0xC4},
                                         IirCase{"AtTriggerLevel4", 0x41, 0x01, 4, 0xC4},
                                         IirCase{"RxDataOutranksThrEmpty", 0x01, 0x03, 1, 0xC4}),
                         [](const auto& info) { return std::string(info.param.name); });

// The top two bits of the FCR choose the level, and a later write changes it with the FIFOs
// already on.
TEST(Uart16550, FcrSetsTriggerLevel) {
    Uart16550 uart;
    const std::pair<std::uint8_t, unsigned> cases[] = {{0x01, 1}, {0x41, 4}, {0x81, 8}, {0xC1, 14}};
    for (const auto& [fcr, level] : cases) {
        uart.write(Fifo, fcr);
        // A std::uint8_t would be streamed as a character, hence the int.
        EXPECT_EQ(uart.rxTriggerLevel(), level) << "FCR " << int{fcr};
    }
}

// Starts each test with two bytes in both FIFOs, so that clearing the wrong one is seen. The FIFOs
// are enabled first, as enabling them later would drop the bytes.
class FcrClearTest : public testing::Test {
protected:
    void SetUp() override {
        uart.write(Fifo, 0x01);
        uart.receive(0x4F);
        uart.receive(0x50);
        uart.write(Data, 0x45);
        uart.write(Data, 0x00);
    }
    Uart16550 uart;
};

// 0x03 is enable plus clear-receive. The byte received afterwards must stay, which it would not if
// the clear bit were remembered.
TEST_F(FcrClearTest, ClearRxEmptiesOnlyTheReceiveFifoAndClearsItself) {
    uart.write(Fifo, 0x03);
    EXPECT_EQ(uart.rxCount(), 0u);
    EXPECT_EQ(uart.txCount(), 2u);
    uart.receive(0x51);
    EXPECT_EQ(uart.rxCount(), 1u);
}

TEST_F(FcrClearTest, ClearTxEmptiesOnlyTheTransmitFifoAndClearsItself) {
    uart.write(Fifo, 0x05);
    EXPECT_EQ(uart.txCount(), 0u);
    EXPECT_EQ(uart.rxCount(), 2u);
    uart.write(Data, 0x45);
    EXPECT_EQ(uart.txCount(), 1u);
}

// 0xC1 raises the trigger level from 1 to 14 but leaves the enable bit as it was; only a change of
// that bit empties the FIFOs.
TEST_F(FcrClearTest, RewritingTheSameEnableKeepsBothFifos) {
    uart.write(Fifo, 0xC1);
    EXPECT_EQ(uart.rxCount(), 2u);
    EXPECT_EQ(uart.txCount(), 2u);
}

TEST_F(FcrClearTest, SwitchingFifosOffEmptiesBoth) {
    uart.write(Fifo, 0x00);
    EXPECT_FALSE(uart.fifoEnabled());
    EXPECT_EQ(uart.rxCount(), 0u);
    EXPECT_EQ(uart.txCount(), 0u);
}

TEST(Uart16550, SwitchingFifosOnEmptiesBoth) {
    Uart16550 uart;
    uart.receive(0x4F);
    uart.write(Data, 0x45);
    uart.write(Fifo, 0x01);
    EXPECT_EQ(uart.rxCount(), 0u);
    EXPECT_EQ(uart.txCount(), 0u);
}

// Lcr gets 0x7F rather than 0xFF: with bit 7 set the next write would go to the divisor, not to
// Ier. Ier keeps four bits and Mcr five, while writes to Lsr and Msr have no effect.
TEST(Uart16550, WritesKeepOnlyTheBitsEachRegisterHas) {
    Uart16550 uart;
    uart.write(Lcr, 0x7F);
    uart.write(Ier, 0xFF);
    uart.write(Mcr, 0xFF);
    uart.write(Scr, 0xA5);
    uart.write(Lsr, 0x00);
    uart.write(Msr, 0xFF);
    EXPECT_EQ(uart.read(Lcr), 0x7F);
    EXPECT_EQ(uart.read(Ier), 0x0F);
    EXPECT_EQ(uart.read(Mcr), 0x1F);
    EXPECT_EQ(uart.read(Scr), 0xA5);
    EXPECT_EQ(uart.read(Lsr), 0x60);
    EXPECT_EQ(uart.read(Msr), 0x00);
}

// Bytes 0x30 to 0x3F fill the FIFO and the 17th, 0x40, is lost. The line status then reads 0x63,
// that is 0x60 idle, 0x02 overrun and 0x01 data ready; that read clears the overrun, so the next
// gives 0x61. Reading Data when empty gives 0.
TEST(Uart16550, ReceiveFifoHoldsSixteenAndReportsOverrunOnce) {
    Uart16550 uart;
    uart.write(Fifo, 0x01);
    for (unsigned i = 0; i < 17; ++i) {
        uart.receive(static_cast<std::uint8_t>(0x30 + i));
    }
    EXPECT_EQ(uart.rxCount(), 16u);
    EXPECT_EQ(uart.overruns(), 1u);
    EXPECT_EQ(uart.read(Lsr), 0x63);
    EXPECT_EQ(uart.read(Lsr), 0x61);
    for (unsigned i = 0; i < 16; ++i) {
        EXPECT_EQ(uart.read(Data), 0x30 + i);
    }
    EXPECT_EQ(uart.read(Lsr), 0x60);
    EXPECT_EQ(uart.read(Data), 0);
}

// The byte already held stays and the newcomer is dropped, as with a full FIFO.
TEST(Uart16550, WithoutFifosOneReceivedByteIsKeptAndTheNextOverruns) {
    Uart16550 uart;
    uart.receive(0x4F);
    uart.receive(0x50);
    EXPECT_EQ(uart.overruns(), 1u);
    EXPECT_EQ(uart.read(Data), 0x4F);
    EXPECT_EQ(uart.read(Data), 0);
}

// `errors` holds line status bits, handed to receive() along with the byte.
struct Received {
    std::uint8_t byte;
    std::uint8_t errors;
};

struct Access {
    unsigned offset;
    std::uint8_t expected;
};

// `reads` is played in order after all of `received` has arrived, and earlier reads affect later
// ones.
struct LineErrorCase {
    const char* name;
    std::uint8_t fcr;
    std::vector<Received> received;
    std::vector<Access> reads;
};

// GoogleTest finds this overload through the type's namespace; without it a failure would print
// the struct's raw bytes.
void PrintTo(const LineErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class LineErrorTest : public testing::TestWithParam<LineErrorCase> {};

// A byte's parity, framing and break bits show on the LSR while it is at the top of the FIFO,
// until an LSR read; bit 7 while any byte in the FIFO has one not yet reported.
TEST_P(LineErrorTest, ShowInTheLineStatusOfTheTopByte) {
    Uart16550 uart;
    uart.write(Fifo, GetParam().fcr);
    for (const Received& r : GetParam().received) {
        uart.receive(r.byte, r.errors);
    }
    for (std::size_t i = 0; i < GetParam().reads.size(); ++i) {
        const Access& a = GetParam().reads[i];
        EXPECT_EQ(uart.read(a.offset), a.expected) << "read " << i << " of offset " << a.offset;
    }
}

// A framing error on the top byte reads 0xE9: 0x80 + 0x60 + 0x08 + 0x01. A break adds 0x10 to
// that, 0xF9. OE belongs to the chip and not to a byte, so passing it to receive() must leave a
// plain 0x61.
constexpr std::uint8_t PE = device::uart::LsrParityError, FE = device::uart::LsrFramingError,
                       BI = device::uart::LsrBreak, OE = device::uart::LsrOverrun;

// 0x60: the transmitter is idle; 0x01 data ready; 0x80 an error in the FIFO.
INSTANTIATE_TEST_SUITE_P(
    Uart16550, LineErrorTest,
    testing::Values(
        LineErrorCase{"CleanByte", 0xC7, {{0x61, 0}}, {{Lsr, 0x61}, {Data, 0x61}, {Lsr, 0x60}}},
        LineErrorCase{"FramingErrorOnce",
                      0xC7,
                      {{0x4F, FE}},
                      {{Lsr, 0xE9}, {Lsr, 0x61}, {Data, 0x4F}, {Lsr, 0x60}}},
        LineErrorCase{"ParityError", 0xC7, {{0x4F, PE}}, {{Lsr, 0xE5}, {Lsr, 0x61}}},
        LineErrorCase{"BreakIsAFramingErrorToo",
                      0xC7,
                      {{0x00, BI}},
                      {{Lsr, 0xF9}, {Data, 0x00}, {Lsr, 0x60}}},
        LineErrorCase{"OnlyParityFramingAndBreakAreAByteOwn", 0xC7, {{0x4F, OE}}, {{Lsr, 0x61}}},
        LineErrorCase{"ALaterBytesErrorWaitsUntilItIsOnTop",
                      0xC7,
                      {{0x4F, 0}, {0x50, FE}},
                      {{Lsr, 0xE1}, {Data, 0x4F}, {Lsr, 0xE9}, {Lsr, 0x61}, {Data, 0x50}}},
        LineErrorCase{"BitSevenStaysForALaterError",
                      0xC7,
                      {{0x4F, PE}, {0x50, FE}},
                      {{Lsr, 0xE5}, {Lsr, 0xE1}, {Data, 0x4F}, {Lsr, 0xE9}, {Lsr, 0x61}}},
        LineErrorCase{"AnErrorNotReadGoesWithItsByte",
                      0xC7,
                      {{0x4F, FE}, {0x50, 0}},
                      {{Data, 0x4F}, {Lsr, 0x61}}},
        LineErrorCase{"WithoutFifosNoBitSeven", 0x00, {{0x4F, FE}}, {{Lsr, 0x69}, {Lsr, 0x61}}},
        LineErrorCase{"AByteLostOnAFullFifoTakesItsErrorAlong",
                      0xC7,
                      {{0x30, 0},
                       {0x31, 0},
                       {0x32, 0},
                       {0x33, 0},
                       {0x34, 0},
                       {0x35, 0},
                       {0x36, 0},
                       {0x37, 0},
                       {0x38, 0},
                       {0x39, 0},
                       {0x3A, 0},
                       {0x3B, 0},
                       {0x3C, 0},
                       {0x3D, 0},
                       {0x3E, 0},
                       {0x3F, 0},
                       {0x40, BI}},
                      {{Lsr, 0x63}, {Lsr, 0x61}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Uart16550, ClearingTheReceiveFifoDropsTheErrorsOfItsBytesButNotAnOverrun) {
    Uart16550 uart;
    uart.write(Fifo, 0x01);
    for (unsigned i = 0; i < 17; ++i) {
        // The error sits on the second byte, still unreported below the top, so a flush that kept
        // it would show as 0x80.
        uart.receive(static_cast<std::uint8_t>(0x30 + i), i == 1 ? FE : 0);
    }
    uart.write(Fifo, 0x03);
    // The chip clears OE only on an LSR read, flushed or not.
    EXPECT_EQ(uart.read(Lsr), 0x62);
    EXPECT_EQ(uart.read(Lsr), 0x60);
    // A clean byte after the flush must not inherit the dropped error.
    uart.receive(0x4F);
    EXPECT_EQ(uart.read(Lsr), 0x61);
}

// overrun() reports a loss that happened outside the chip: it counts and sets the status bit
// although the FIFO has room, and leaves the byte in it untouched.
TEST(Uart16550, BytesLostBeforeTheFifoAreAnOverrunOnce) {
    Uart16550 uart;
    uart.write(Fifo, 0x01);
    uart.receive(0x4F);
    uart.overrun();
    EXPECT_EQ(uart.overruns(), 1u);
    EXPECT_EQ(uart.read(Lsr), 0x63);
    EXPECT_EQ(uart.read(Lsr), 0x61);
    EXPECT_EQ(uart.read(Data), 0x4F);
}

// The 17th write vanishes without a trace in the count, so a writer has to watch the 0x60 bits.
// They are clear while bytes wait and return once the last is taken; a further take gives no
// value.
TEST(Uart16550, TransmitFifoKeepsOrderAndLosesWritesWhenFull) {
    Uart16550 uart;
    uart.write(Fifo, 0x01);
    for (unsigned i = 0; i < 17; ++i) {
        uart.write(Data, static_cast<std::uint8_t>(i));
    }
    EXPECT_EQ(uart.txCount(), 16u);
    EXPECT_EQ(uart.read(Lsr) & 0x60, 0);
    for (unsigned i = 0; i < 16; ++i) {
        EXPECT_EQ(uart.takeTransmit(), i);
    }
    EXPECT_EQ(uart.takeTransmit(), std::nullopt);
    EXPECT_EQ(uart.read(Lsr) & 0x60, 0x60);
}

// The first byte is kept and the second write, 0x46, is lost, so nothing is pending after one
// take.
TEST(Uart16550, WithoutFifosTheHoldingRegisterTakesOneByte) {
    Uart16550 uart;
    uart.write(Data, 0x45);
    uart.write(Data, 0x46);
    EXPECT_TRUE(uart.transmitPending());
    EXPECT_EQ(uart.takeTransmit(), 0x45);
    EXPECT_FALSE(uart.transmitPending());
}

}  // namespace
