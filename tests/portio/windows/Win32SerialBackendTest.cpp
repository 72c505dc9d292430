#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "device/ComPorts.h"
#include "device/Uart16550Registers.h"
#include "device/UnitProtocol.h"
#include "link/Exchanges.h"
#include "link/PortBytes.h"
#include "link/Uart.h"
#include "platform/os/ForwardingOs.h"
#include "platform/os/SystemErrorText.h"
#include "platform/os/WindowsOs.h"
#include "platform/portio/PortTrace.h"
#include "platform/portio/TSmallPort.h"
#include "platform/portio/Win32SerialBackend.h"
#include "tests/support/ScriptedCommApi.h"

namespace {

using device::Com2Base;
using namespace device::uart;
using platform::ScriptedCommApi;

// What InitUart at COM2 asks of the driver: 4800 8N1 (the modem lines still off), both
// buffers cleared, then DTR and RTS.
const std::string InitCom2Calls =
    "GetCommState COM2:; SetCommState COM2: 4800 8N1 dtr=0 rts=0; PurgeComm COM2: rx tx; "
    "EscapeCommFunction COM2: SETDTR; EscapeCommFunction COM2: SETRTS";
const std::string ReadsAtOnce = "SetCommTimeouts COM2: 4294967295/0/0";

// The exchanges' pauses on the virtual clock; their priority is the Windows system's.
class VirtualPausesOs final : public platform::ForwardingOs {
public:
    VirtualPausesOs(platform::WindowsOs& os, core::VirtualClock& clock)
        : ForwardingOs(os), clock_(clock) {}
    void SleepRunning(unsigned ms, const std::function<void()>& work) override {
        if (work) {
            work();
        }
        clock_.advanceMs(ms);
    }
    std::int64_t monotonicNs() override { return clock_.nowNs(); }

private:
    core::VirtualClock& clock_;
};

// COM2 claimed through the scripted system, its registers traced as the exchange log has them.
class Win32SerialBackendTest : public ::testing::Test {
protected:
    Win32SerialBackendTest() {
        DCB line{};
        line.BaudRate = 9600;
        line.ByteSize = 7;
        line.Parity = ODDPARITY;
        line.fRtsControl = RTS_CONTROL_HANDSHAKE;
        comm.devices["COM2:"].line = line;
        comm.devices["COM2:"].timeouts = {20, 1, 100, 0, 0};
        handle = os.claimComDevice("COM2:");
        comm.calls.clear();
    }
    void initUart() { devlink::InitUart(smallPort, Com2Base); }

    core::VirtualClock clock;
    ScriptedCommApi comm{clock};
    platform::WindowsOs os{platform::windowsComDevices(), &comm};
    platform::PortTrace trace;
    platform::TSmallPort smallPort{std::make_unique<platform::TracingPortBackend>(
        std::make_unique<platform::Win32SerialBackend>(os), trace)};
    platform::Handle handle = platform::InvalidHandle;
    VirtualPausesOs pauses{os, clock};
};

TEST_F(Win32SerialBackendTest, InitUartSetsTheLineAndTheReleasePutsBackWhatItFound) {
    ASSERT_NE(handle, platform::InvalidHandle);
    ASSERT_TRUE(smallPort.Open());
    initUart();
    EXPECT_EQ(comm.callsFrom(), ReadsAtOnce + "; " + InitCom2Calls);
    EXPECT_EQ(devlink::ReadPortByte(smallPort, Com2Base + RegFifo), 0xC1);
    EXPECT_EQ(smallPort.deviceFailure().count, 0u);

    comm.calls.clear();
    os.releaseComDevice(handle);
    EXPECT_EQ(comm.callsFrom(),
              "SetCommState COM2: 9600 7O1 dtr=0 rts=0; SetCommTimeouts COM2: 20/1/100; "
              "CloseHandle COM2:");
    EXPECT_EQ(comm.devices["COM2:"].line.fRtsControl, DWORD(RTS_CONTROL_HANDSHAKE));
}

TEST_F(Win32SerialBackendTest, ARefusedLineCallShowsInTheLogAndAsTheDevicesFailure) {
    struct Case {
        const char* call;
        std::uint16_t offset;
        std::uint8_t value;
    };
    for (const Case& c : {Case{"SetCommState", RegLcr, 0x03}, Case{"PurgeComm", RegFifo, 0xC7},
                          Case{"EscapeCommFunction", RegMcr, 0x0B}}) {
        SCOPED_TRACE(c.call);
        ASSERT_TRUE(smallPort.Open());
        comm.refusals = {{c.call, ERROR_INVALID_PARAMETER}};
        const unsigned before = smallPort.deviceFailure().count;
        trace.clear();
        devlink::WritePortByte(smallPort, Com2Base + c.offset, c.value);
        EXPECT_EQ(trace.events().back().kind, platform::PortEvent::Kind::DeviceFailure);
        EXPECT_EQ(platform::toString(trace.events().back()), std::string("!") + c.call + ":87");
        const platform::DeviceFailure failure = smallPort.deviceFailure();
        EXPECT_EQ(failure.operation, c.call);
        EXPECT_EQ(failure.error, ERROR_INVALID_PARAMETER);
        EXPECT_GT(failure.count, before);
        // A refusal is no lost device: the claim holds.
        EXPECT_NE(os.claimedHandle("COM2:").handle, nullptr);
    }
    // A device without modem lines has nothing to set: that is no failure.
    comm.refusals = {{"EscapeCommFunction", ERROR_NOT_SUPPORTED}};
    unsigned reported = smallPort.deviceFailure().count;
    trace.clear();
    devlink::WritePortByte(smallPort, Com2Base + RegMcr, 0x0B);
    EXPECT_EQ(smallPort.deviceFailure().count, reported);
    EXPECT_EQ(trace.str(), "w2FC:0B");

    // Once granted again, nothing new is reported.
    comm.refusals.clear();
    reported = smallPort.deviceFailure().count;
    trace.clear();
    initUart();
    EXPECT_EQ(smallPort.deviceFailure().count, reported);
    EXPECT_EQ(trace.str(), "w2F9:00 w2FB:80 w2F8:18 w2F9:00 w2FB:03 w2FA:C7 w2FC:0B");
}

TEST_F(Win32SerialBackendTest, APulledAdapterIsDroppedUnrestoredAndReclaimedAsNew) {
    ASSERT_TRUE(smallPort.Open());
    initUart();
    std::vector<std::string> lost;
    os.onClaimLost([&](const std::string& name) { lost.push_back(name); });
    for (const DWORD error : {DWORD(ERROR_BAD_COMMAND), DWORD(ERROR_ACCESS_DENIED),
                              DWORD(ERROR_OPERATION_ABORTED), DWORD(ERROR_DEVICE_NOT_CONNECTED)}) {
        SCOPED_TRACE(error);
        lost.clear();
        comm.unplug("COM2:", error);
        comm.calls.clear();
        // The probe's first byte finds the device gone: nothing more is asked of it.
        const devlink::Reply reply = devlink::ProbeExchange({smallPort, pauses, Com2Base});
        EXPECT_NE(reply.answer(), device::ProbeAnswer);
        EXPECT_EQ(lost, std::vector<std::string>{"COM2:"});
        EXPECT_FALSE(comm.isOpen("COM2:"));
        EXPECT_EQ(os.describeClaim("COM2:"),
                  "COM2: the device has gone away (" + platform::SystemErrorText(error) + ")");
        // The exchange's first call on the device, clearing its receive buffer, finds it gone.
        EXPECT_EQ(comm.callsFrom(),
                  "GetThreadPriority; SetThreadPriority 15; PurgeComm COM2: rx; "
                  "CloseHandle COM2:; SetThreadPriority 0");
        EXPECT_EQ(smallPort.deviceFailure().count, 0u);

        // Plugged in again, it is claimed as a new device and programmed again; the modem lines
        // are the UART's own, which kept them.
        comm.calls.clear();
        handle = os.claimComDevice("COM2:");
        ASSERT_NE(handle, platform::InvalidHandle);
        initUart();
        EXPECT_EQ(comm.callsFrom(),
                  "CreateFileA COM2:; GetCommState COM2:; GetCommTimeouts COM2:; " + ReadsAtOnce +
                      "; GetCommState COM2:; SetCommState COM2: 4800 8N1 dtr=1 rts=1; "
                      "PurgeComm COM2: rx tx; EscapeCommFunction COM2: SETDTR; "
                      "EscapeCommFunction COM2: SETRTS");
    }
}

TEST_F(Win32SerialBackendTest, AnExchangeRunsAtRaisedPriorityAndReadsTheReplyOnTheVirtualClock) {
    ASSERT_TRUE(smallPort.Open());
    initUart();
    comm.priority = THREAD_PRIORITY_BELOW_NORMAL;
    platform::ScriptedComDevice& unit = comm.devices["COM2:"];
    unit.output.clear();
    // The unit answers the probe 3 ms after its frame's last byte.
    unit.onWrite = [this](platform::ScriptedComDevice& com) {
        if (com.output.size() == 3) {
            com.arriving.push_back({clock.nowNs() + 3'000'000, device::ProbeAnswer});
        }
    };
    comm.calls.clear();
    const std::int64_t start = clock.nowNs();
    const devlink::Reply reply = devlink::ProbeExchange({smallPort, pauses, Com2Base});
    EXPECT_EQ(reply.answer(), device::ProbeAnswer) << comm.callsFrom();
    EXPECT_EQ(comm.calls.front(), "GetThreadPriority");
    EXPECT_EQ(comm.calls[1], "SetThreadPriority 15");
    EXPECT_EQ(comm.calls.back(), "SetThreadPriority -1");
    EXPECT_EQ(comm.priority, THREAD_PRIORITY_BELOW_NORMAL);
    EXPECT_EQ(unit.output.front(), device::CmdProbe);
    // The frame's own pauses, and the reply there when they were over: no wait for it.
    EXPECT_EQ(clock.nowNs() - start, 20'000'000);
    EXPECT_EQ(comm.callsFrom().find("waited"), std::string::npos);

    // No reply: the wait is one driver read bounded by the reply time-out.
    unit.onWrite = nullptr;
    comm.calls.clear();
    const std::int64_t silent = clock.nowNs();
    const devlink::Reply none = devlink::ProbeExchange({smallPort, pauses, Com2Base});
    EXPECT_NE(none.answer(), device::ProbeAnswer);
    EXPECT_NE(comm.callsFrom().find("SetCommTimeouts COM2: 0/0/50; ReadFile COM2: waited 50000 us"),
              std::string::npos);
    EXPECT_GE(clock.nowNs() - silent, std::int64_t{devlink::ReplyTimeoutMs} * 1'000'000);
    EXPECT_EQ(comm.calls.back(), "SetThreadPriority -1");
}

struct CommErrorCase {
    const char* name;
    std::vector<std::uint8_t> input;
    DWORD errors;
    std::string reads;  // line status and receive register in turn, as the trace has them
};

void PrintTo(const CommErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class Win32CommErrors : public Win32SerialBackendTest,
                        public ::testing::WithParamInterface<CommErrorCase> {};

// 0x60: the transmitter is idle; 0x01 data ready; 0x80 an error in the FIFO; 0x08 framing,
// 0x04 parity, 0x10 break, 0x02 overrun.
TEST_P(Win32CommErrors, MarkEveryByteOfTheirTake) {
    ASSERT_TRUE(smallPort.Open());
    initUart();
    platform::ScriptedComDevice& com = comm.devices["COM2:"];
    com.input.assign(GetParam().input.begin(), GetParam().input.end());
    com.errors = GetParam().errors;
    trace.clear();
    while ((devlink::ReadPortByte(smallPort, Com2Base + RegLsr) & LsrDataReady) != 0) {
        devlink::ReadPortByte(smallPort, Com2Base);
    }
    EXPECT_EQ(trace.str(), GetParam().reads);
    EXPECT_EQ(com.errors, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Win32SerialBackend, Win32CommErrors,
    ::testing::Values(
        CommErrorCase{"Clean", {0x4F}, 0, "r2FD:61 r2F8:4F r2FD:60"},
        CommErrorCase{"Framing", {0x4F}, CE_FRAME, "r2FD:E9 r2F8:4F r2FD:60"},
        CommErrorCase{"Parity", {0x4F}, CE_RXPARITY, "r2FD:E5 r2F8:4F r2FD:60"},
        CommErrorCase{"BreakWithItsZero", {0x00}, CE_BREAK, "r2FD:F9 r2F8:00 r2FD:60"},
        CommErrorCase{"BreakWithoutAByte", {}, CE_BREAK, "r2FD:F9 r2F8:00 r2FD:60"},
        CommErrorCase{"EachByteOfTheTake",
                      {0x4F, 0x50},
                      CE_FRAME | CE_RXPARITY,
                      "r2FD:ED r2F8:4F r2FD:ED r2F8:50 r2FD:60"},
        CommErrorCase{"Overrun", {0x4F}, CE_OVERRUN, "r2FD:63 r2F8:4F r2FD:60"},
        CommErrorCase{"InputBufferOverflow", {0x4F}, CE_RXOVER, "r2FD:63 r2F8:4F r2FD:60"},
        CommErrorCase{"AnOverrunWithNoByte", {}, CE_OVERRUN, "r2FD:62"}),
    [](const auto& info) { return std::string(info.param.name); });

// A reply that a waiting read brings is marked with the errors the driver noted as it came.
TEST_F(Win32SerialBackendTest, AReplyAwaitedCarriesTheErrorsItCameWith) {
    ASSERT_TRUE(smallPort.Open());
    initUart();
    platform::ScriptedComDevice& com = comm.devices["COM2:"];
    com.arriving.push_back({clock.nowNs() + 8'000'000, 0x4F, CE_FRAME});
    com.arriving.push_back({clock.nowNs() + 9'000'000, 0x50, 0});
    trace.clear();
    EXPECT_TRUE(smallPort.awaitReceived(Com2Base, 50'000'000));
    EXPECT_EQ(devlink::ReadPortByte(smallPort, Com2Base + RegLsr), 0xE9);
    EXPECT_EQ(devlink::ReadPortByte(smallPort, Com2Base), 0x4F);
    clock.advanceMs(2);
    EXPECT_EQ(devlink::ReadPortByte(smallPort, Com2Base + RegLsr), 0x61);
    EXPECT_EQ(devlink::ReadPortByte(smallPort, Com2Base), 0x50);
}

}  // namespace
