/*
 * Plays the link functions against a simulated unit behind COM2 and checks both what they return
 * and what the unit took in. Every test builds its own OpenWire, and the line must be programmed
 * through InitUart or initUart before the unit can understand a byte. The tests of speed, keypad
 * and entry frames call com2.advance() after sending, so that the unit has caught up before its
 * state is read.
 */
#include <gtest/gtest.h>

#include <optional>

#include "device/ComPorts.h"
#include "device/UnitProtocol.h"
#include "link/Exchanges.h"
#include "link/PortBytes.h"
#include "link/Uart.h"
#include "tests/support/WireBench.h"

namespace {

using namespace devlink;
using device::Com1Base;
using device::Com2Base;
using device::ProbeAnswer;

TEST(UnitConversation, InitUartSetsTheLineTheUnitListensOn) {
    OpenWire bench;
    InitUart(bench.smallPort, Com2Base);
    const auto& uart = bench.com2.uart();
    // The UART divides 115200 baud by this value: 115200 / 24 = 4800.
    EXPECT_EQ(uart.divisor(), 24);
    EXPECT_EQ(uart.lcr(), 0x03);  // latch closed: +0 and +1 reach THR and IER again
    EXPECT_EQ(uart.ier(), 0x00);
    EXPECT_EQ(uart.mcr(), 0x0B);
    EXPECT_TRUE(uart.fifoEnabled());
    EXPECT_EQ(uart.rxTriggerLevel(), 14u);
    EXPECT_EQ(uart.lineSettings(),
              (device::Uart16550::LineSettings{4800, 8, device::Uart16550::Parity::None, 1}));
}

struct ProbeCase {
    const char* name;
    bool silent;
    // Without a value the unit gives its normal answer; a value is sent in place of it.
    std::optional<std::uint8_t> reply;
    bool connected;
};

class ProbeAgainstUnit : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeAgainstUnit, ConnectsOnlyOnAnO) {
    OpenWire bench;
    bench.initUart();
    bench.unit.faults.silent = GetParam().silent;
    bench.unit.faults.probeReply = GetParam().reply;
    EXPECT_EQ(ProbeExchange(bench.wire).answer() == ProbeAnswer, GetParam().connected);
}

INSTANTIATE_TEST_SUITE_P(Link, ProbeAgainstUnit,
                         ::testing::Values(ProbeCase{"Answers", false, std::nullopt, true},
                                           ProbeCase{"Silent", true, std::nullopt, false},
                                           ProbeCase{"LowerCaseO", false, 0x6F, false},
                                           ProbeCase{"Zero", false, 0x00, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnitConversation, ProbeWithoutUartProgrammingFails) {
    OpenWire bench;
    EXPECT_NE(ProbeExchange(bench.wire).answer(), ProbeAnswer);
    // No frame was recorded, so the probe failed on the line itself and not through an answer the
    // unit chose to give.
    EXPECT_TRUE(bench.unit.frames.empty());
}

TEST(UnitConversation, ProbeReplyReadBeforeItCanArriveReadsZero) {
    // The third byte reaches the unit at 12.08 ms and its reply needs another 2.08 ms, so a
    // read at 14 ms finds nothing; the probe's own read at 15 ms finds the "O".
    OpenWire bench;
    bench.initUart();
    FlushReceiveFifo(bench.smallPort, Com2Base);
    // At 4800 baud a byte of ten bits, start and stop included, takes 10 / 4800 s = 2.08 ms. The
    // writes fall at 0, 5 and 10 ms, so the reply is complete at about 14.17 ms, between the two
    // reads.
    WritePortByte(bench.smallPort, Com2Base, 0x45);
    bench.os.Sleep(5);
    WritePortByte(bench.smallPort, Com2Base, 0);
    bench.os.Sleep(5);
    WritePortByte(bench.smallPort, Com2Base, 0);
    bench.os.Sleep(4);
    EXPECT_EQ(ReadPortByte(bench.smallPort, Com2Base), 0);
    bench.os.Sleep(1);
    EXPECT_EQ(ReadPortByte(bench.smallPort, Com2Base), ProbeAnswer);
}

TEST(UnitConversation, SpeedAndKeypadFramesReachTheUnit) {
    OpenWire bench;
    bench.initUart();
    SendM1Speed(bench.wire, 12);
    SendM2Speed(bench.wire, 87);
    SendKeypadLock(bench.wire);
    bench.com2.advance();
    EXPECT_EQ(bench.unit.m1Speed, 12);
    EXPECT_EQ(bench.unit.m2Speed, 87);
    EXPECT_TRUE(bench.unit.keypadLocked);
    // The dollar sign marks hexadecimal text, so the unit must end up with 16 and not with 10.
    SendM2SpeedDirect(bench.wire, "$10");
    SendKeypadUnlock(bench.wire);
    bench.com2.advance();
    EXPECT_EQ(bench.unit.m2Speed, 0x10);
    EXPECT_FALSE(bench.unit.keypadLocked);
}

TEST(UnitConversation, EepromWriteThenBothReadFormsAgree) {
    OpenWire bench;
    bench.initUart();
    // Mixing the address into the pattern gives each cell of a pass its own value, so a byte
    // stored at the wrong address shows up. The two patterns are complements, so every bit is
    // written once as 0 and once as 1: address 3 gets 0x56, then 0xA9.
    for (std::uint8_t pattern : {0x55, 0xAA}) {
        for (std::uint8_t a = 0; a < 128; ++a) {
            WriteEepromByte(bench.wire, a, std::uint8_t(pattern ^ a));
        }
        for (std::uint8_t a = 0; a < 128; ++a) {
            ASSERT_EQ(ReadEepromByte(bench.wire, a), Reply::Clean(pattern ^ a)) << int(a);
            ASSERT_EQ(VerifyReadEepromByte(bench.wire, a), Reply::Clean(pattern ^ a)) << int(a);
        }
    }
    for (const auto& frame : bench.unit.frames) {
        ASSERT_EQ(frame.outcome, sim::FrameRecord::Outcome::Executed);
    }
}

TEST(UnitConversation, EntryFrameIsDroppedByTheUnitAfterItsSilence) {
    OpenWire bench;
    bench.initUart();
    SendM1Entry(bench.wire, "75");
    // The pause is the silence after which the unit gives up the incomplete frame; the speed frame
    // sent later must not be taken as its continuation.
    bench.os.Sleep(60);
    bench.com2.advance();
    ASSERT_EQ(bench.unit.frames.size(), 1u);
    EXPECT_EQ(bench.unit.frames[0].outcome, sim::FrameRecord::Outcome::Dropped);
    // The speed reads 50 and not the 75 that was sent, so nothing of the dropped frame took
    // effect.
    EXPECT_EQ(bench.unit.m1Speed, 50);
    SendM1Speed(bench.wire, 20);
    bench.com2.advance();
    EXPECT_EQ(bench.unit.m1Speed, 20);
}

}  // namespace
