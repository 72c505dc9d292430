/*
 * Checks that reads and writes by absolute port number reach the right simulated UART, and how
 * such accesses are recorded as text. The fixture places two UARTs with no unit attached at 0x3F8
 * and 0x2F8; its tests go in through the backend and look at the outcome there or on the UART
 * objects. The trace tests fix the text of single and joined events, then wrap a backend in the
 * tracing one and compare the whole recording.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/Clock.h"
#include "platform/portio/PortTrace.h"
#include "sim/SimulatedComPort.h"
#include "sim/SimulatedPortBackend.h"

namespace {

using platform::PortEvent;
using platform::PortTrace;
using platform::TracingPortBackend;
using sim::SimulatedPortBackend;

class PortBackendTest : public testing::Test {
protected:
    core::VirtualClock clock;
    sim::SimulatedComPort com1{clock, nullptr};
    sim::SimulatedComPort com2{clock, nullptr};
    SimulatedPortBackend backend{{{0x3F8, &com1}, {0x2F8, &com2}}};
};

TEST_F(PortBackendTest, EachUartAnswersItsEightPortsWithTheOffset) {
    for (std::uint16_t offset = 0; offset < 8; ++offset) {
        // Offset 7 is the scratch register, which just holds its last byte: 0x20 + 7 = 0x27 here
        // and 0x37 on the other UART.
        backend.writeByte(0x2FF, static_cast<std::uint8_t>(0x20 + offset));
        backend.writeByte(0x3FF, static_cast<std::uint8_t>(0x30 + offset));
    }
    EXPECT_EQ(backend.readByte(0x2FF), 0x27);
    EXPECT_EQ(backend.readByte(0x3FF), 0x37);

    // Bit 7 of the line control register opens the divisor latch, so the next write to offset 0
    // sets the divisor's low byte and sends no character.
    backend.writeByte(0x2FB, 0x83);
    backend.writeByte(0x2F8, 0x18);
    EXPECT_EQ(com2.uart().lcr(), 0x83);
    EXPECT_EQ(com2.uart().divisor(), 0x18);
    EXPECT_EQ(com1.uart().lcr(), 0x00);
    EXPECT_EQ(backend.readByte(0x2FA), 0x01);
    EXPECT_EQ(backend.readByte(0x3FD), 0x60);
}

TEST_F(PortBackendTest, PortsOutsideEveryUartFloatAndIgnoreWrites) {
    // The middle four lie one port outside each block: 0x2F8 + 7 is 0x2FF, so 0x300 already
    // belongs to nobody.
    for (std::uint16_t port : {0x0000, 0x02F7, 0x0300, 0x03F7, 0x0400, 0xFFFF}) {
        backend.writeByte(port, 0x00);
        EXPECT_EQ(backend.readByte(port), 0xFF) << std::hex << port;
    }
    EXPECT_EQ(com1.uart().read(7), 0x00);
    EXPECT_EQ(com2.uart().read(7), 0x00);
}

struct TraceCase {
    PortEvent event;
    const char* text;
};

class PortEventTextTest : public testing::TestWithParam<TraceCase> {};

TEST_P(PortEventTextTest, IsCompactUpperCaseHex) {
    EXPECT_EQ(platform::toString(GetParam().event), GetParam().text);
}

// Ports are hex without padding, values hex with two digits, and pauses decimal: a pause of 10
// gives p10, not pA.
INSTANTIATE_TEST_SUITE_P(
    PortTrace, PortEventTextTest,
    testing::Values(TraceCase{{PortEvent::Kind::Write, 0x2F8, 0x45}, "w2F8:45"},
                    TraceCase{{PortEvent::Kind::Read, 0x2FA, 0xC1}, "r2FA:C1"},
                    TraceCase{{PortEvent::Kind::Write, 0x3FB, 0x03}, "w3FB:03"},
                    TraceCase{{PortEvent::Kind::Read, 0x80, 0x00}, "r80:00"},
                    TraceCase{{PortEvent::Kind::Write, 0xFFFF, 0xab}, "wFFFF:AB"},
                    TraceCase{{PortEvent::Kind::Pause, 0, 0, 5}, "p5"},
                    TraceCase{{PortEvent::Kind::Pause, 0, 0, 10}, "p10"}));

TEST(PortTrace, StrJoinsEventsWithSingleSpaces) {
    PortTrace trace;
    EXPECT_EQ(trace.str(), "");
    trace.write(0x2F8, 0x45);
    EXPECT_EQ(trace.str(), "w2F8:45");
    trace.pause(5);
    trace.read(0x2F8, 0x4F);
    EXPECT_EQ(trace.str(), "w2F8:45 p5 r2F8:4F");
    trace.clear();
    EXPECT_TRUE(trace.events().empty());
}

TEST_F(PortBackendTest, TracingBackendRecordsWritesAndReadsWithTheirResults) {
    PortTrace trace;
    TracingPortBackend tracing(std::make_unique<SimulatedPortBackend>(
                                   std::map<std::uint16_t, sim::SimulatedComPort*>{{0x2F8, &com2}}),
                               trace);
    EXPECT_TRUE(tracing.open());
    // Enabling the FIFOs sets the top two bits of the identification register, hence C1 on reading
    // the same port. 0x3F8 is not in this map, so it floats, and opening and closing leave no
    // events.
    tracing.writeByte(0x2FA, 0xC7);
    EXPECT_EQ(tracing.readByte(0x2FA), 0xC1);
    EXPECT_EQ(tracing.readByte(0x3F8), 0xFF);
    tracing.close();
    EXPECT_EQ(trace.str(), "w2FA:C7 r2FA:C1 r3F8:FF");
    EXPECT_TRUE(com2.uart().fifoEnabled());
}

}  // namespace
