#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "core/Errors.h"
#include "device/ComPorts.h"
#include "link/Exchanges.h"
#include "link/PortBytes.h"
#include "link/Uart.h"
#include "tests/support/Traces.h"
#include "tests/support/WireBench.h"

namespace {

using namespace devlink;
using device::Com1Base;
using device::Com2Base;

struct TraceCase {
    const char* name;
    std::function<void(OpenWire&)> action;
    const char* trace;
};

// Every access and pause of each sequence, in order, on the virtual clock. The unit answers
// "O" to the probe and keeps its demo table, so the replies are the real ones.
const TraceCase traceCases[] = {
    {"InitUart", [](OpenWire& w) { InitUart(w.smallPort, Com2Base); },
     "w2F9:00 w2FB:80 w2F8:18 w2F9:00 w2FB:03 w2FA:C7 w2FC:0B"},
    {"InitUartOnCom1", [](OpenWire& w) { InitUart(w.smallPort, Com1Base); },
     "w3F9:00 w3FB:80 w3F8:18 w3F9:00 w3FB:03 w3FA:C7 w3FC:0B"},
    {"FlushReceiveFifo", [](OpenWire& w) { FlushReceiveFifo(w.smallPort, Com2Base); },
     "r2FA:C1 w2FA:C3"},
    {"Probe", [](OpenWire& w) { EXPECT_EQ(ProbeExchange(w.wire), Reply::Clean(0x4F)); },
     "r2FA:C1 w2FA:C3 w2F8:45 p5 w2F8:00 p5 w2F8:00 r2FA:C1 w2FA:C3 p5 r2FD:61 r2F8:4F p5 "
     "r2FD:60"},
    {"M1Speed", [](OpenWire& w) { SendM1Speed(w.wire, 53); }, "w2F8:50 p5 w2F8:35 p5 w2F8:00 p5"},
    {"M2Speed", [](OpenWire& w) { SendM2Speed(w.wire, 0); }, "w2F8:70 p5 w2F8:00 p5 w2F8:00 p5"},
    {"M1SpeedDirect", [](OpenWire& w) { SendM1SpeedDirect(w.wire, "75"); },
     "p10 w2F8:50 p10 w2F8:4B p10 w2F8:20 p10"},
    {"M2SpeedDirect", [](OpenWire& w) { SendM2SpeedDirect(w.wire, "$10"); },
     "p10 w2F8:70 p10 w2F8:10 p10 w2F8:20 p10"},
    {"M1Entry", [](OpenWire& w) { SendM1Entry(w.wire, "75"); }, "w2F8:50 p10 w2F8:4B p60"},
    {"KeypadLock", [](OpenWire& w) { SendKeypadLock(w.wire); }, "w2F8:41 p5 w2F8:00 p5 w2F8:00 p5"},
    {"KeypadUnlock", [](OpenWire& w) { SendKeypadUnlock(w.wire); },
     "w2F8:61 p5 w2F8:00 p5 w2F8:00 p5"},
    {"EepromRead",
     [](OpenWire& w) { EXPECT_EQ(ReadEepromByte(w.wire, 0x7F).answer(), w.unit.eeprom[0x7F]); },
     "r2FA:C1 w2FA:C3 w2F8:52 p5 w2F8:7F p5 w2F8:7F r2FA:C1 w2FA:C3 p5 r2FD:61 r2F8:{7F} p5 "
     "r2FD:60"},
    {"EepromVerifyRead",
     [](OpenWire& w) { EXPECT_EQ(VerifyReadEepromByte(w.wire, 3).answer(), w.unit.eeprom[3]); },
     "r2FA:C1 w2FA:C3 w2F8:52 p5 w2F8:03 p5 w2F8:00 r2FA:C1 w2FA:C3 p5 r2FD:61 r2F8:{03} p5 "
     "r2FD:60"},
    {"EepromWrite", [](OpenWire& w) { WriteEepromByte(w.wire, 0x40, 0xAA); },
     "w2F8:57 p10 w2F8:40 p10 w2F8:AA p10"},
    // Typed numbers go out limited to the sliders' range, never as their low byte.
    {"DirectLimitsAbove", [](OpenWire& w) { SendM1SpeedDirect(w.wire, "256"); },
     "p10 w2F8:50 p10 w2F8:63 p10 w2F8:20 p10"},
    {"DirectLimitsBelow", [](OpenWire& w) { SendM2SpeedDirect(w.wire, "-1"); },
     "p10 w2F8:70 p10 w2F8:00 p10 w2F8:20 p10"},
    {"DirectLimitsAtTheEdge", [](OpenWire& w) { SendM1SpeedDirect(w.wire, "100"); },
     "p10 w2F8:50 p10 w2F8:63 p10 w2F8:20 p10"},
    {"EntryLimits", [](OpenWire& w) { SendM1Entry(w.wire, "999"); }, "w2F8:50 p10 w2F8:63 p60"},
};

// "{AA}" in an expected trace stands for the unit's EEPROM byte at address AA.
std::string expand(std::string trace, const sim::LaserUnit& unit) {
    for (auto open = trace.find('{'); open != std::string::npos; open = trace.find('{')) {
        const int address = std::stoi(trace.substr(open + 1, 2), nullptr, 16);
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", unit.eeprom[std::size_t(address)]);
        trace.replace(open, 4, hex);
    }
    return trace;
}

class ExchangeTrace : public ::testing::TestWithParam<TraceCase> {};

TEST_P(ExchangeTrace, PutsExactlyItsSequenceOnTheWire) {
    OpenWire bench;
    bench.initUart();
    const std::string expected = expand(GetParam().trace, bench.unit);
    GetParam().action(bench);
    EXPECT_EQ(bench.trace.str(), expected);
}

INSTANTIATE_TEST_SUITE_P(Link, ExchangeTrace, ::testing::ValuesIn(traceCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadTextCase {
    const char* name;
    std::function<void(OpenWire&)> action;
};

// A text that is no number is found out before anything goes out: no lone command byte is left
// to run into the next frame.
const BadTextCase badTextCases[] = {
    {"M1Direct", [](OpenWire& w) { SendM1SpeedDirect(w.wire, "abc"); }},
    {"M2Direct", [](OpenWire& w) { SendM2SpeedDirect(w.wire, ""); }},
    {"M1Entry", [](OpenWire& w) { SendM1Entry(w.wire, "7 5"); }},
};

class BadText : public ::testing::TestWithParam<BadTextCase> {};

TEST_P(BadText, SendsNothingAndRaisesTheConversionError) {
    OpenWire bench;
    bench.initUart();
    EXPECT_THROW(GetParam().action(bench), core::EConvertError);
    EXPECT_EQ(bench.trace.str(), "");
}

INSTANTIATE_TEST_SUITE_P(Link, BadText, ::testing::ValuesIn(badTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct WaitCase {
    const char* name;
    double replyDelayMs;  // the unit's answer time after the frame's last byte
    std::optional<std::uint8_t> reply;
    unsigned lateMs;  // line status reads that find nothing before the reply
};

// The frame's last byte reaches the unit 2.083 ms after it was written, and the reply takes as
// long again: on time it is there when the closing pause ends, at 5 ms. Later ones are watched
// for up to 50 ms after that.
const WaitCase waitCases[] = {
    {"OnTimeCostsNothing", 0, 0x4F, 0},     {"JustInTimeForThePause", 0.8, 0x4F, 0},
    {"LateByAnAdapterTimer", 12, 0x4F, 12}, {"LastInTheBound", 50.5, 0x4F, 50},
    {"PastTheBound", 51, std::nullopt, 0},  {"Silent", -1, std::nullopt, 0},
};

class ReplyWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(ReplyWait, WatchesTheLineStatusThenReadsTheReceiverOnce) {
    OpenWire bench;
    bench.initUart();
    if (GetParam().replyDelayMs < 0) {
        bench.unit.faults.silent = true;
    } else {
        bench.unit.faults.replyDelayNs = std::int64_t(GetParam().replyDelayMs * 1e6);
    }
    const Reply reply = ProbeExchange(bench.wire);
    EXPECT_EQ(reply.answer(), GetParam().reply);
    // A reply past the bound is found when the line is watched after the exchange.
    const std::string unanswered =
        probeTrace(std::nullopt) + " " +
        (GetParam().replyDelayMs > 0 ? "r2FD:61 r2F8:4F #late:55ms " : "") + quietLineTrace();
    EXPECT_EQ(bench.trace.str(),
              GetParam().reply ? probeTrace(GetParam().reply, GetParam().lateMs)
                               : unanswered + " #ask2 " + unanswered + " #ask3 " + unanswered);
}

INSTANTIATE_TEST_SUITE_P(Link, ReplyWait, ::testing::ValuesIn(waitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplyWait, AReceivedZeroIsAReplyAndShowsAsOne) {
    OpenWire bench;
    bench.initUart();
    bench.unit.faults.readReply = 0x00;
    EXPECT_EQ(ReadEepromByte(bench.wire, 9), Reply::Clean(0));
    EXPECT_EQ(bench.trace.str(), readTrace(9, 9, 0));
}

// The simulated line behind a device that can be waited on, as the serial driver's is: the wait
// ends the moment the unit's byte is in the UART, to the step of the virtual clock.
class WaitableLine final : public platform::PortBackend {
public:
    static constexpr std::int64_t StepNs = 10'000;

    explicit WaitableLine(WireBench& bench) : bench_(bench), inner_(bench.simulatedPorts()) {}
    bool open() override { return inner_->open(); }
    void close() override { inner_->close(); }
    std::uint8_t readByte(std::uint16_t port) override { return inner_->readByte(port); }
    void writeByte(std::uint16_t port, std::uint8_t value) override {
        inner_->writeByte(port, value);
    }
    bool awaitReceived(std::uint16_t, std::int64_t timeoutNs) override {
        ++waits;
        const std::int64_t end = bench_.os.clock.nowNs() + timeoutNs;
        for (;;) {
            bench_.com2.advance();
            if (bench_.com2.uart().rxCount() > 0 || bench_.os.clock.nowNs() >= end) {
                return true;
            }
            bench_.os.clock.advanceNs(StepNs);
        }
    }
    int waits = 0;

private:
    WireBench& bench_;
    std::unique_ptr<platform::PortBackend> inner_;
};

struct DeviceWaitCase {
    const char* name;
    double replyDelayMs;  // -1: no reply
    std::optional<std::uint8_t> reply;
    const char* end;  // the trace of each ask after the frame and its closing pause
    double tookMs;    // the whole exchange, on the virtual clock
    int waits;
};

// The last byte is written at 10 ms and reaches the unit 2.083 ms later; its reply takes as long
// again. Waited for on the device, a late reply costs no part of a poll step, and silence ends
// the wait at its bound as before; the line is then watched for the half-frame timeout, on the
// device too, before each next ask.
const DeviceWaitCase deviceWaitCases[] = {
    {"OnTimeNeedsNoWait", 0, 0x4F, "r2FD:61 r2F8:4F p5 r2FD:60", 20, 0},
    {"LateEndsWithTheReply", 11.3, 0x4F, "r2FD:60 r2FD:61 r2F8:4F p5 r2FD:60",
     10 + 2 * 2.0833 + 11.3 + 5, 1},
    {"SilenceEndsAtTheBound", -1, std::nullopt, "r2FD:60 r2FD:60 r2F8:-- p5 r2FD:60 r2FD:60",
     3 * (15 + 50 + 5 + 50), 6},
};

class ReplyWaitOnADevice : public ::testing::TestWithParam<DeviceWaitCase> {};

TEST_P(ReplyWaitOnADevice, EndsWhenTheReplyIsInNotAtAStep) {
    WireBench bench;
    auto line = std::make_unique<WaitableLine>(bench);
    WaitableLine& waitable = *line;
    platform::TSmallPort smallPort(
        std::make_unique<platform::TracingPortBackend>(std::move(line), bench.trace));
    smallPort.Open();
    InitUart(smallPort, Com2Base);
    bench.trace.clear();
    if (GetParam().replyDelayMs < 0) {
        bench.unit.faults.silent = true;
    } else {
        bench.unit.faults.replyDelayNs = std::int64_t(GetParam().replyDelayMs * 1e6);
    }
    const std::int64_t start = bench.os.clock.nowNs();
    EXPECT_EQ(ProbeExchange({smallPort, bench.os, Com2Base}).answer(), GetParam().reply);
    const std::string ask = replyFrameTrace(0x45, 0, 0) + " " + GetParam().end;
    EXPECT_EQ(bench.trace.str(), GetParam().reply ? ask : askedThrice(ask));
    EXPECT_NEAR(double(bench.os.clock.nowNs() - start) / 1e6, GetParam().tookMs,
                6 * WaitableLine::StepNs / 1e6);
    EXPECT_EQ(waitable.waits, GetParam().waits);
}

INSTANTIATE_TEST_SUITE_P(Link, ReplyWaitOnADevice, ::testing::ValuesIn(deviceWaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

Reply thirdAsk(Reply reply) {
    reply.asks = 3;
    return reply;
}

struct ForeignBytesCase {
    const char* name;
    std::function<void(sim::LaserUnit::Faults&)> fault;
    Reply reply;        // of the second of two reads, for address 2, at its last ask
    const char* trace;  // of that read's asks; "{02}" is the unit's byte there
};

// The line carries more than the replies. A byte that arrives before the frame's last byte went
// out is cleared away with the FIFO; one that comes with the reply makes it doubtful, and the
// frame is asked again once the second byte has been read away and the line is quiet.
const ForeignBytesCase foreignBytesCases[] = {
    {"ALateDuplicateOfThePreviousReplyIsCleared", [](auto& f) { f.duplicateAfterNs = 11'000'000; },
     Reply::Clean(0x32),
     "r2FA:C1 w2FA:C3 w2F8:52 p5 w2F8:02 p5 w2F8:02 r2FA:C1 w2FA:C3 p5 r2FD:61 r2F8:{02} p5 "
     "r2FD:60"},
    {"ADuplicateWithinTheExchange", [](auto& f) { f.duplicateAfterNs = 1'000'000; },
     thirdAsk(Reply::Doubtful(0x32)),
     "r2FA:C1 w2FA:C3 w2F8:52 p5 w2F8:02 p5 w2F8:02 r2FA:C1 w2FA:C3 p5 r2FD:61 r2F8:{02} p5 "
     "r2FD:61"},
    {"AStrayByteBeforeTheReply", [](auto& f) { f.strayBeforeReply = 0x00; },
     thirdAsk(Reply::Doubtful(0)),
     "r2FA:C1 w2FA:C3 w2F8:52 p5 w2F8:02 p5 w2F8:02 r2FA:C1 w2FA:C3 p5 r2FD:61 r2F8:00 p5 "
     "r2FD:61"},
    {"AnEchoingLine", [](auto& f) { f.echo = true; }, thirdAsk(Reply::Doubtful(0x02)),
     "r2FA:C1 w2FA:C3 w2F8:52 p5 w2F8:02 p5 w2F8:02 r2FA:C1 w2FA:C3 p5 r2FD:61 r2F8:02 p5 "
     "r2FD:61"},
};

class ForeignBytes : public ::testing::TestWithParam<ForeignBytesCase> {};

TEST_P(ForeignBytes, AreNeverTakenForTheReply) {
    OpenWire bench;
    bench.initUart();
    ASSERT_EQ(bench.unit.eeprom[2], 0x32);
    GetParam().fault(bench.unit.faults);
    ReadEepromByte(bench.wire, 1);
    bench.trace.clear();
    const Reply reply = ReadEepromByte(bench.wire, 2);
    EXPECT_EQ(reply, GetParam().reply);
    const std::string ask = expand(GetParam().trace, bench.unit);
    EXPECT_EQ(bench.trace.str(),
              reply.clean()
                  ? ask
                  : askedThrice(ask + " " + expand("r2FD:61 r2F8:{02} #dropped ", bench.unit) +
                                quietLineTrace()));
}

INSTANTIATE_TEST_SUITE_P(Link, ForeignBytes, ::testing::ValuesIn(foreignBytesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PortBytes, WriteSendsTheLowByteOnly) {
    OpenWire bench;
    WritePortByte(bench.smallPort, 0x2FF, 300);
    WritePortByte(bench.smallPort, 0x2FF, -1);
    EXPECT_EQ(bench.trace.str(), "w2FF:2C w2FF:FF");
}

TEST(PortBytes, ClosedPortAccessReadsZeroAndWritesNothing) {
    WireBench bench;
    platform::TSmallPort closed(bench.backend());
    ASSERT_FALSE(closed.Opened());
    InitUart(closed, Com2Base);
    EXPECT_EQ(ReadPortByte(closed, Com2Base + 2), 0);
    devlink::Wire wire{closed, bench.os, Com2Base};
    EXPECT_EQ(ProbeExchange(wire).kind, Reply::Kind::None);
    SendKeypadUnlock(wire);
    std::string waited;
    for (int i = 0; i < 50; ++i) {
        waited += "p1 ";
    }
    // Each ask: the frame's pauses, the wait for a reply, the closing pause, the quiet line.
    const std::string ask = "p5 p5 p5 " + waited + "p5 " + waited;
    EXPECT_EQ(bench.trace.str(), ask + ask + ask + "p5 p5 p5");
    EXPECT_EQ(bench.com2.uart().lcr(), 0);
    EXPECT_TRUE(bench.unit.frames.empty());
}

}  // namespace
