#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "device/ComPorts.h"
#include "device/Uart16550Registers.h"
#include "link/Exchanges.h"
#include "link/PortBytes.h"
#include "tests/support/Traces.h"
#include "tests/support/WireBench.h"

namespace {

using namespace devlink;
using device::Com2Base;

constexpr std::int64_t Ms = 1'000'000;

// The line watched after an exchange without a clean reply: the line status every 1 ms, `before`
// times empty; then, for a late byte, that byte read away and noted, and the watch begun again.
// It ends once the line has been quiet for the unit's half-frame timeout.
std::string quietLine(std::optional<unsigned> lateByteAfter = std::nullopt,
                      const std::string& byte = "", unsigned lateMs = 0) {
    std::string trace;
    if (lateByteAfter) {
        for (unsigned i = 0; i < *lateByteAfter; ++i) {
            trace += "r2FD:60 p1 ";
        }
        trace += "r2FD:61 r2F8:" + byte + " #late:" + std::to_string(lateMs) + "ms ";
    }
    return trace + quietLineTrace();
}

// A read at COM2 that got nothing within the bound.
std::string unansweredRead(int address) {
    return replyFrameTrace(0x52, address, address) + " " + closedReply(std::nullopt);
}

std::string hexByte(std::uint8_t value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", unsigned{value});
    return text;
}

std::string cleanRead(int address, const std::string& byte) {
    return replyFrameTrace(0x52, address, address) + " r2FD:61 r2F8:" + byte + " p5 r2FD:60";
}

// The unit's firmware takes `delayMs` to answer its `n`th frame, at once for the others.
void answerLate(sim::LaserUnit& unit, int n, std::int64_t delayMs) {
    unit.onFrame = [&unit, n, delayMs, seen = 0](const sim::FrameRecord&) mutable {
        unit.faults.replyDelayNs = ++seen == n ? delayMs * Ms : 0;
    };
}

TEST(SecondAsk, ALateReplyIsReadAwayAndTheFrameAskedAgainOnAQuietLine) {
    OpenWire bench;
    bench.initUart();
    answerLate(bench.unit, 1, 80);
    // The late byte comes 84.2 ms after the frame's last byte, 24.2 ms into the watch.
    const Reply reply = ReadEepromByte(bench.wire, 5);
    const std::string byte = hexByte(bench.unit.eeprom[5]);
    EXPECT_EQ(bench.trace.str(),
              unansweredRead(5) + " " + quietLine(25, byte, 80) + " #ask2 " + cleanRead(5, byte));
    EXPECT_TRUE(reply.clean());
    EXPECT_EQ(reply.byte, bench.unit.eeprom[5]);
    EXPECT_EQ(reply.asks, 2u);
    EXPECT_EQ(reply.lateMs, 80u);
    // The second frame goes out only after the half-frame timeout: the unit saw two whole frames.
    ASSERT_EQ(bench.unit.frames.size(), 2u);
    EXPECT_GE(bench.unit.frames[1].startNs - bench.unit.frames[0].startNs,
              10 * Ms + 60 * Ms + 50 * Ms);
}

TEST(SecondAsk, AnAddressThatNeverAnswersFailsAfterThreeAsks) {
    OpenWire bench;
    bench.initUart();
    bench.unit.faults.unansweredReads = true;
    const Reply reply = ReadEepromByte(bench.wire, 9);
    const std::string ask = unansweredRead(9) + " " + quietLine();
    EXPECT_EQ(bench.trace.str(), ask + " #ask2 " + ask + " #ask3 " + ask);
    EXPECT_EQ(reply.kind, Reply::Kind::None);
    EXPECT_EQ(reply.asks, 3u);
    EXPECT_EQ(ReplyText(reply), "no reply");
}

TEST(SecondAsk, AUnitThatAnswersLateEveryTimeFailsWithThatSaid) {
    OpenWire bench;
    bench.initUart();
    bench.unit.faults.replyDelayNs = 72 * Ms;
    const Reply reply = ReadEepromByte(bench.wire, 2);
    // 76.2 ms after the last byte, 16.2 ms into each watch; none is taken for the next ask.
    const std::string ask =
        unansweredRead(2) + " " + quietLine(17, hexByte(bench.unit.eeprom[2]), 72);
    EXPECT_EQ(bench.trace.str(), ask + " #ask2 " + ask + " #ask3 " + ask);
    EXPECT_EQ(reply.kind, Reply::Kind::None);
    EXPECT_EQ(ReplyText(reply), "no reply (the unit answered 72 ms late)");
}

// A clean byte is the unit's answer, whatever it says: asking again could only turn a wrong one
// into a pass by luck.
TEST(SecondAsk, ACleanWrongByteIsNeverAskedAgain) {
    OpenWire bench;
    bench.initUart();
    bench.unit.faults.probeReply = 0x6F;
    EXPECT_EQ(ProbeExchange(bench.wire), Reply::Clean(0x6F));
    EXPECT_EQ(bench.trace.str(), probeTrace(0x6F));
}

// Clears the receive FIFO `lateMs` late once: the write that follows a frame's last byte, as a
// process woken late by a busy machine would make it.
class LateFlush final : public platform::PortBackend {
public:
    LateFlush(WireBench& bench, std::int64_t lateNs)
        : bench_(bench), inner_(bench.simulatedPorts()), lateNs_(lateNs) {}
    bool open() override { return inner_->open(); }
    void close() override { inner_->close(); }
    std::uint8_t readByte(std::uint16_t port) override { return inner_->readByte(port); }
    void writeByte(std::uint16_t port, std::uint8_t value) override {
        if (port == Com2Base + device::uart::RegFifo && afterData_ && !done_) {
            done_ = true;
            bench_.os.clock.advanceNs(lateNs_);
        }
        afterData_ = port == Com2Base;
        inner_->writeByte(port, value);
    }

private:
    WireBench& bench_;
    std::unique_ptr<platform::PortBackend> inner_;
    std::int64_t lateNs_;
    bool afterData_ = false;
    bool done_ = false;
};

struct LateFlushCase {
    const char* name;
    std::int64_t lateNs;
    const char* firstAsk;  // from the second flush on
    unsigned asks;
};

// The unit's reply is there 4.17 ms after the last byte was written: a FIFO cleared later than
// 3.5 ms after it proves nothing about what came before, and silence after it nothing at all.
const LateFlushCase lateFlushCases[] = {
    {"InTime", 3'500'000, "r2FA:C1 w2FA:C3 p5 r2FD:61 r2F8:4F p5 r2FD:60", 1},
    {"BeforeTheReply", 4 * Ms, "r2FA:C1 w2FA:C3 #flush-late:4.0ms p5 r2FD:61 r2F8:4F p5", 2},
    {"AfterTheReply", 5 * Ms, "r2FA:C1 w2FA:C3 #flush-late:5.0ms p5 r2FD:60 p1", 2},
};

class SecondAskAfterALateFlush : public ::testing::TestWithParam<LateFlushCase> {};

TEST_P(SecondAskAfterALateFlush, TrustsTheFifoOnlyWhenItWasClearedInTime) {
    WireBench bench;
    platform::TSmallPort smallPort(std::make_unique<platform::TracingPortBackend>(
        std::make_unique<LateFlush>(bench, GetParam().lateNs), bench.trace));
    smallPort.Open();
    const Wire wire{smallPort, bench.os, Com2Base};
    InitUart(smallPort, Com2Base);
    bench.trace.clear();
    const Reply reply = ProbeExchange(wire);
    EXPECT_EQ(reply.answer(), 0x4F);
    EXPECT_EQ(reply.asks, GetParam().asks);
    const std::string frame = "r2FA:C1 w2FA:C3 w2F8:45 p5 w2F8:00 p5 w2F8:00 ";
    EXPECT_TRUE(bench.trace.str().starts_with(frame + GetParam().firstAsk)) << bench.trace.str();
    if (GetParam().asks == 2) {
        EXPECT_TRUE(bench.trace.str().ends_with(quietLine() + " #ask2 " + probeTrace(0x4F)))
            << bench.trace.str();
    }
}

INSTANTIATE_TEST_SUITE_P(Link, SecondAskAfterALateFlush, ::testing::ValuesIn(lateFlushCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartLine, KeepsTheLineQuietForTheUnitsHalfFrameTimeoutBeforeTheFirstFrame) {
    OpenWire bench;
    StartLine(bench.wire);
    EXPECT_EQ(bench.trace.str(), StartCom2Trace);
}

// A killed run left "W" and an address in the unit: the first frame after the claim must not
// complete that half frame into a write.
TEST(StartLine, AHalfFrameLeftOnTheLineIsDroppedNotCompleted) {
    OpenWire bench;
    bench.initUart();
    WritePortByte(bench.smallPort, Com2Base, 0x57);
    bench.os.Sleep(10);
    WritePortByte(bench.smallPort, Com2Base, 0x09);
    StartLine(bench.wire);
    EXPECT_EQ(ProbeExchange(bench.wire), Reply::Clean(0x4F));
    ASSERT_EQ(bench.unit.frames.size(), 2u);
    EXPECT_EQ(bench.unit.frames[0].outcome, sim::FrameRecord::Outcome::Dropped);
    EXPECT_EQ(bench.unit.frames[1].bytes, (std::vector<std::uint8_t>{0x45, 0, 0}));
    EXPECT_EQ(bench.unit.eeprom[9], sim::LaserUnit::demoTable()[9]);
}

struct LineErrorCase {
    const char* name;
    std::uint8_t errors;  // what the unit's reply suffers on the line
    const char* status;   // the line status with the reply at the top of the FIFO
    bool reads0;          // a break reads as 0
};

// A reply that the UART received with a line error (the unit at another speed, a loose wire, a
// break) is no reply, however often it comes.
const LineErrorCase lineErrorCases[] = {
    {"ParityError", device::uart::LsrParityError, "E5", false},
    {"FramingError", device::uart::LsrFramingError, "E9", false},
    {"Break", device::uart::LsrBreak, "F9", true},
};

class LineErrors : public ::testing::TestWithParam<LineErrorCase> {};

TEST_P(LineErrors, AreNoReplyAndAskedAgain) {
    OpenWire bench;
    bench.initUart();
    bench.unit.faults.replyLineErrors = GetParam().errors;
    const Reply reply = ReadEepromByte(bench.wire, 5);
    const std::string byte = GetParam().reads0 ? "00" : hexByte(bench.unit.eeprom[5]);
    const std::string ask = replyFrameTrace(0x52, 5, 5) + " r2FD:" + GetParam().status +
                            " r2F8:" + byte + " p5 r2FD:60 " + quietLineTrace();
    EXPECT_EQ(bench.trace.str(), askedThrice(ask));
    EXPECT_EQ(reply.kind, Reply::Kind::Garbled);
    EXPECT_EQ(ReplyText(reply), "no clean reply (0x" + byte + " with a line error)");
}

INSTANTIATE_TEST_SUITE_P(Link, LineErrors, ::testing::ValuesIn(lineErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Bytes lost to a full FIFO before the frame leave the overrun bit set until the line status is
// next read, as on the chip: that is no fault of the reply.
TEST(LineErrors, AnOverrunFromBeforeTheFrameIsNoFaultOfTheReply) {
    OpenWire bench;
    bench.initUart();
    for (unsigned i = 0; i <= device::uart::FifoSize; ++i) {
        bench.com2.uart().receive(sim::LaserUnit::NoiseByte);
    }
    EXPECT_EQ(ProbeExchange(bench.wire), Reply::Clean(0x4F));
    EXPECT_NE(bench.trace.str().find("r2FD:63 r2F8:4F"), std::string::npos) << bench.trace.str();
}

}  // namespace
