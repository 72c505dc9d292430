#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "core/Clock.h"
#include "device/ComPorts.h"
#include "device/Uart16550Registers.h"
#include "link/Exchanges.h"
#include "link/PortBytes.h"
#include "link/Uart.h"
#include "platform/os/LinuxOs.h"
#include "platform/portio/PortTrace.h"
#include "platform/portio/SerialDriverBackend.h"
#include "platform/portio/TSmallPort.h"
#include "tests/support/PseudoTerminal.h"

namespace platform {

// Lets GoogleTest print a failure readably. It is found by argument-dependent lookup, so it has to
// stay in the namespace of the type.
void PrintTo(const SerialDriverBackend::DeviceCallFailure& failure, std::ostream* out) {
    *out << failure.operation << ": errno " << failure.error;
}

}  // namespace platform

namespace {

using namespace devlink;
using device::Com1Base;
using namespace device::uart;
using device::Com2Base;
using Bytes = std::vector<std::uint8_t>;

// COM2 on a pseudo-terminal, reached through the serial-driver backend.
class SerialDriver : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests may rely on an open port
    // and a valid claim.
    void SetUp() override {
        ASSERT_FALSE(terminal.path().empty());
        ASSERT_TRUE(smallPort.Open());
        handle = os.claimComDevice("COM2:");
        ASSERT_NE(handle, platform::InvalidHandle);
    }
    // Asks through the claim's own descriptor, so it needs COM2 to be claimed at that moment.
    termios line() const {
        termios tio{};
        tcgetattr(os.claimedDevice("COM2:").descriptor, &tio);
        return tio;
    }

    // The order matters: os takes the terminal's path and the backend takes os, so each is built
    // after what it uses and destroyed before it.
    PseudoTerminal terminal;
    platform::LinuxOs os{platform::ComDeviceAssignment{{"COM2:", terminal.path()}}};
    platform::TSmallPort smallPort{std::make_unique<platform::SerialDriverBackend>(os)};
    platform::Handle handle = 0;
};

TEST_F(SerialDriver, InitUartSetsTheDevicesLineAndTheIdentificationReads0xC1) {
    InitUart(smallPort, Com2Base);
    const termios tio = line();
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B4800));
    EXPECT_EQ(cfgetispeed(&tio), speed_t(B4800));
    EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
    // No parity, one stop bit and no hardware flow control.
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
    // On a 16550A the two top bits say that the FIFOs are on, and bit 0 that no interrupt is
    // pending.
    EXPECT_EQ(ReadPortByte(smallPort, Com2Base + RegFifo), 0xC1);
}

TEST_F(SerialDriver, OtherLineSettingsReachTheDevice) {
    // 9600 baud (divisor 12), 7 data bits, even parity, 2 stop bits.
    for (auto [port, value] : std::initializer_list<std::pair<int, int>>{
             {RegLcr, 0x80}, {RegData, 12}, {RegIer, 0}, {RegLcr, 0x02 | 0x04 | 0x08 | 0x10}}) {
        // 0x80 in the line control register turns the next two registers into the divisor latch:
        // 115200 / 12 = 9600. The last write clears that bit and sets the frame: 0x02 for 7 bits,
        // 0x04 for 2 stop bits, 0x08 and 0x10 for even parity.
        WritePortByte(smallPort, Com2Base + port, value);
    }
    const termios tio = line();
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B9600));
    // A pseudo-terminal keeps the speed and the stop bits; it forces 8 bits without parity.
    EXPECT_EQ(tio.c_cflag & CSTOPB, tcflag_t(CSTOPB));
}

TEST_F(SerialDriver, TransmitGoesOutAtOnceAndReceiveTakesWhatHasArrived) {
    InitUart(smallPort, Com2Base);
    for (int byte : {0x45, 0x00, 0x00}) {
        WritePortByte(smallPort, Com2Base, byte);
    }
    EXPECT_EQ(terminal.received(), (Bytes{0x45, 0x00, 0x00}));
    // With nothing received the data register reads 0, before the bytes arrive and again once both
    // are taken.
    EXPECT_EQ(ReadPortByte(smallPort, Com2Base), 0);
    terminal.send({0x4F, 0x11});
    EXPECT_EQ(ReadPortByte(smallPort, Com2Base), 0x4F);
    EXPECT_EQ(ReadPortByte(smallPort, Com2Base), 0x11);
    EXPECT_EQ(ReadPortByte(smallPort, Com2Base), 0);
}

TEST_F(SerialDriver, FlushingTheReceiveFifoDiscardsWhatTheDeviceHolds) {
    InitUart(smallPort, Com2Base);
    terminal.send({1, 2, 3});
    // Shows that the bytes had arrived, so the 0 read at the end is the work of the flush and not
    // of a late arrival.
    EXPECT_EQ(ReadPortByte(smallPort, Com2Base + 5) & 0x01, 0x01);  // data ready
    FlushReceiveFifo(smallPort, Com2Base);
    EXPECT_EQ(ReadPortByte(smallPort, Com2Base), 0);
}

TEST_F(SerialDriver, WithoutAClaimWritesGoNowhereAndReadsGiveZero) {
    // The fixture claims only COM2. The identification register of COM1 therefore reads 0, not the
    // 0xC1 that a programmed COM2 gives.
    InitUart(smallPort, Com1Base);
    WritePortByte(smallPort, Com1Base, 0x45);
    EXPECT_EQ(ReadPortByte(smallPort, Com1Base + RegFifo), 0);
    // From here COM2 has no claim either: the byte written does not reach the terminal, and the
    // byte sent is not read.
    ASSERT_TRUE(os.releaseComDevice(handle));
    WritePortByte(smallPort, Com2Base, 0x45);
    terminal.send({0x4F});
    EXPECT_EQ(ReadPortByte(smallPort, Com2Base), 0);
    EXPECT_TRUE(terminal.received().empty());
}

TEST_F(SerialDriver, ANewClaimKeepsItsLineUntilTheUartIsProgrammed) {
    InitUart(smallPort, Com2Base);
    ASSERT_TRUE(os.releaseComDevice(handle));
    // Something else sets the device to another speed meanwhile.
    {
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
        const int other = ::open(terminal.path().c_str(), O_RDWR | O_NOCTTY);
        termios tio{};
        tcgetattr(other, &tio);
        cfsetospeed(&tio, B38400);
        tcsetattr(other, TCSANOW, &tio);
        ::close(other);
    }
    handle = os.claimComDevice("COM2:");
    ASSERT_NE(handle, platform::InvalidHandle);
    // Data and status accesses alone must not touch the line: the speed checked below is still
    // 38400. Only InitUart brings it back to 4800.
    WritePortByte(smallPort, Com2Base, 0x45);
    EXPECT_EQ(ReadPortByte(smallPort, Com2Base + RegLsr) & LsrDataReady, 0);
    termios tio = line();
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B38400));
    EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));

    InitUart(smallPort, Com2Base);
    tio = line();
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B4800));
}

TEST_F(SerialDriver, TheLineStatusShowsDataReadyOnlyWhileABytesWaits) {
    InitUart(smallPort, Com2Base);
    EXPECT_EQ(ReadPortByte(smallPort, Com2Base + RegLsr) & LsrDataReady, 0);
    // A zero byte reads the same as an empty receiver, so only the data ready bit can tell them
    // apart.
    terminal.send({0x00});
    EXPECT_EQ(ReadPortByte(smallPort, Com2Base + RegLsr) & LsrDataReady, LsrDataReady);
    EXPECT_EQ(ReadPortByte(smallPort, Com2Base), 0x00);
    EXPECT_EQ(ReadPortByte(smallPort, Com2Base + RegLsr) & LsrDataReady, 0);
}

// The line marks errors, and so doubles a data byte 0xFF, which must still read as one.
TEST_F(SerialDriver, AData0xFFArrivesAsOneByteOnALineThatMarksErrors) {
    InitUart(smallPort, Com2Base);
    const termios tio = line();
    EXPECT_EQ(tio.c_iflag & (INPCK | PARMRK), tcflag_t(INPCK | PARMRK));
    EXPECT_EQ(tio.c_iflag & (IGNPAR | IGNBRK | BRKINT | ISTRIP), 0u);
    terminal.send({0xFF, 0x4F, 0xFF, 0xFF});
    Bytes reads;
    for (int i = 0; i < 4; ++i) {
        reads.push_back(ReadPortByte(smallPort, Com2Base + RegLsr));
        reads.push_back(ReadPortByte(smallPort, Com2Base));
    }
    reads.push_back(ReadPortByte(smallPort, Com2Base + RegLsr));
    EXPECT_EQ(reads, (Bytes{0x61, 0xFF, 0x61, 0x4F, 0x61, 0xFF, 0x61, 0xFF, 0x60}));
}

// A lower bound only: a loaded machine may wake the wait later, never earlier.
TEST_F(SerialDriver, AReplyWaitEndsWithTheByteOrAtItsBound) {
    InitUart(smallPort, Com2Base);
    core::SteadyClock clock;
    const std::int64_t start = clock.nowNs();
    // The bound is in nanoseconds, here 20 ms. The result is true although no byte came: it says
    // that the wait took place, not that there is data.
    EXPECT_TRUE(smallPort.awaitReceived(Com2Base, 20'000'000));
    EXPECT_GE(clock.nowNs() - start, 20'000'000);
    EXPECT_EQ(ReadPortByte(smallPort, Com2Base + RegLsr) & LsrDataReady, 0);

    // Sends while the main thread waits. The bound of 60 s is far beyond the 10 ms delay, so the
    // byte is what should end the wait.
    std::thread unit([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        terminal.send({0x4F});
    });
    EXPECT_TRUE(smallPort.awaitReceived(Com2Base, 60'000'000'000));
    // Joined before the checks below, as the thread uses the fixture's terminal.
    unit.join();
    EXPECT_EQ(ReadPortByte(smallPort, Com2Base + RegLsr) & LsrDataReady, LsrDataReady);
    // A byte already taken into the UART needs no wait.
    EXPECT_TRUE(smallPort.awaitReceived(Com2Base, 60'000'000'000));
    EXPECT_EQ(ReadPortByte(smallPort, Com2Base), 0x4F);
}

TEST_F(SerialDriver, WithoutADeviceToWaitOnTheWaitIsLeftToTheCaller) {
    InitUart(smallPort, Com2Base);
    // False at once means that the caller must do its own waiting: for a port without a claim, for
    // a register other than the data register, and for a device that hung up.
    EXPECT_FALSE(smallPort.awaitReceived(Com1Base, 60'000'000'000));
    EXPECT_FALSE(smallPort.awaitReceived(Com2Base + RegLsr, 60'000'000'000));
    terminal.hangUp();
    EXPECT_FALSE(smallPort.awaitReceived(Com2Base, 60'000'000'000));
}

TEST_F(SerialDriver, AVanishedDeviceReadsZeroAndTakesWritesWithoutComplaint) {
    InitUart(smallPort, Com2Base);
    terminal.hangUp();
    const devlink::Wire wire{smallPort, os, Com2Base};
    EXPECT_EQ(ProbeExchange(wire).kind, devlink::Reply::Kind::None);
    WriteEepromByte(wire, 3, 4);
    EXPECT_EQ(ReadPortByte(smallPort, Com2Base), 0);
}

// Stands for a claim whose descriptor is no terminal at all, so that every terminal call on it
// fails with ENOTTY.
class NonTerminalClaim final : public platform::ClaimedDevices {
public:
    // /dev/null opens, reads and writes like any file but refuses terminal calls, so the errors
    // come from the system itself.
    NonTerminalClaim() : fd_(::open("/dev/null", O_RDWR | O_CLOEXEC)) {}
    ~NonTerminalClaim() override { ::close(fd_); }
    // The object owns its descriptor; a copy would close it a second time.
    NonTerminalClaim(const NonTerminalClaim&) = delete;
    NonTerminalClaim& operator=(const NonTerminalClaim&) = delete;

    // Only COM2 is claimed; other names get a default ClaimedDevice, which the tests use as the
    // port without a device.
    platform::ClaimedDevice claimedDevice(const std::string& comName) const override {
        return comName == "COM2:" ? platform::ClaimedDevice{fd_, 1} : platform::ClaimedDevice{};
    }
    std::string comDevice(const std::string&) const override { return "/dev/null"; }
    // Ignored, so the claim stays in place and later accesses go on reaching the descriptor.
    void claimVanished(const std::string&, std::uint64_t, int) override {}

private:
    int fd_;
};

TEST(SerialDriverFailures, EachRefusedCallOnTheDeviceIsKeptWithItsError) {
    using Failure = platform::SerialDriverBackend::DeviceCallFailure;
    struct Case {
        std::uint16_t offset;
        std::uint8_t value;
        // Empty if the write makes no refused call of its own; the failure kept before it must
        // then still stand.
        std::optional<Failure> expected;
    };
    NonTerminalClaim claim;
    for (const Case& c : {Case{RegScr, 0x55, std::nullopt}, Case{RegLcr, 0x80, std::nullopt},
                          Case{RegLcr, 0x03, Failure{"tcgetattr", ENOTTY}},
                          Case{RegFifo, FcrClearRx, Failure{"tcflush", ENOTTY}},
                          Case{RegFifo, FcrClearTx, Failure{"tcflush", ENOTTY}},
                          Case{RegFifo, FcrFifoEnable, std::nullopt},
                          Case{RegMcr, McrDtr, Failure{"TIOCMGET", ENOTTY}}}) {
        // A new backend for each case, so that no failure is left over from the one before.
        platform::SerialDriverBackend backend(claim);
        // COM1 has no claim: nothing is called on any device.
        backend.writeByte(Com1Base + c.offset, c.value);
        EXPECT_EQ(backend.lastFailure(), std::nullopt);
        // The first access to a new claim asks for low latency.
        backend.readByte(Com2Base + RegLsr);
        EXPECT_EQ(backend.lastFailure(), (Failure{"TIOCGSERIAL", ENOTTY}));
        backend.writeByte(Com2Base + c.offset, c.value);
        // For example 0x03 to the line control register replaces TIOCGSERIAL with tcgetattr, while
        // 0x80, which only opens the divisor latch, leaves TIOCGSERIAL in place.
        EXPECT_EQ(backend.lastFailure(), c.expected.value_or(Failure{"TIOCGSERIAL", ENOTTY}))
            << c.offset << " " << int(c.value);
    }
}

// The trace shows each refusal of a call that sets the line or clears the device's buffers,
// after the access that made it; low latency and the modem lines, which pseudo-terminals refuse
// too, stay out of it.
TEST(SerialDriverFailures, TheTraceShowsTheRefusalsThatChangeTheLine) {
    NonTerminalClaim claim;
    platform::PortTrace trace;
    platform::TracingPortBackend backend(std::make_unique<platform::SerialDriverBackend>(claim),
                                         trace);
    backend.readByte(Com2Base + RegLsr);
    backend.writeByte(Com2Base + RegLcr, LcrDlab);
    backend.writeByte(Com2Base + RegLcr, 0x03);
    backend.writeByte(Com2Base + RegFifo, FcrFifoEnable | FcrClearRx);
    backend.writeByte(Com2Base + RegMcr, McrDtr);
    backend.writeByte(Com2Base + RegLcr, 0x03);
    // An access shows as r or w, the port and the value in hex: r2FD:60 is the line status with
    // the transmitter empty and no data. A refusal follows as "!", the call and its errno, 25
    // being ENOTTY on Linux. Nothing follows r2FD or w2FC, whose refused calls are TIOCGSERIAL and
    // TIOCMGET.
    EXPECT_EQ(trace.str(),
              "r2FD:60 w2FB:80 w2FB:03 !tcgetattr:25 w2FA:03 !tcflush:25 w2FC:01 "
              "w2FB:03 !tcgetattr:25");
    // The last refusal, and a 3 that agrees with the three refusals in the trace: tcgetattr twice
    // and tcflush once.
    EXPECT_EQ(backend.deviceFailure(), (platform::DeviceFailure{"tcgetattr", ENOTTY, 3}));
}

// A serial device whose driver marks line errors, scripted: the test writes what such a
// terminal hands over into the other end of a socket pair. Terminal calls on a socket fail and
// are only noted.
class MarkingDevice final : public platform::ClaimedDevices {
public:
    MarkingDevice() { ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends_); }
    ~MarkingDevice() override {
        ::close(ends_[0]);
        ::close(ends_[1]);
    }
    MarkingDevice(const MarkingDevice&) = delete;
    MarkingDevice& operator=(const MarkingDevice&) = delete;

    platform::ClaimedDevice claimedDevice(const std::string& comName) const override {
        return comName == "COM2:" ? platform::ClaimedDevice{ends_[0], claim_}
                                  : platform::ClaimedDevice{};
    }
    std::string comDevice(const std::string&) const override { return "socket"; }
    void claimVanished(const std::string&, std::uint64_t, int) override {}

    void hand(const Bytes& bytes) {
        ASSERT_EQ(::write(ends_[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // The same descriptor stands for a device claimed anew.
    void claimAgain() { ++claim_; }

private:
    int ends_[2] = {-1, -1};
    std::uint64_t claim_ = 1;
};

class SerialDriverMarks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(smallPort.Open());
        InitUart(smallPort, Com2Base);
        trace.clear();
    }
    // Line status and receive register in turn until the line status shows nothing.
    std::string drain() {
        trace.clear();
        while ((ReadPortByte(smallPort, Com2Base + RegLsr) & LsrDataReady) != 0) {
            ReadPortByte(smallPort, Com2Base);
        }
        return trace.str();
    }

    MarkingDevice device;
    platform::PortTrace trace;
    platform::TSmallPort smallPort{std::make_unique<platform::TracingPortBackend>(
        std::make_unique<platform::SerialDriverBackend>(device), trace)};
};

// 0x60: the transmitter is idle; 0x01 data ready; 0x80 an error in the FIFO; 0x08 framing,
// 0x04 parity, 0x10 break.
TEST_F(SerialDriverMarks, EachMarkedByteShowsInTheLineStatusWithItsErrors) {
    device.hand({0x41, 0xFF, 0xFF, 0xFF, 0x00, 0x42, 0xFF, 0x00, 0x00, 0x43});
    EXPECT_EQ(drain(),
              "r2FD:E1 r2F8:41 r2FD:E1 r2F8:FF r2FD:E9 r2F8:42 r2FD:F9 r2F8:00 r2FD:61 r2F8:43 "
              "r2FD:60");

    // With a parity bit on the line the mark is a parity error; it may come in two reads.
    WritePortByte(smallPort, Com2Base + RegLcr, 0x1B);
    device.hand({0xFF, 0x00});
    EXPECT_EQ(drain(), "r2FD:60");
    device.hand({0x44});
    EXPECT_EQ(drain(), "r2FD:E5 r2F8:44 r2FD:60");
}

// The FIFO takes what fits of the bytes as received: a mark cut by that room is finished by the
// next read, and nothing is lost.
TEST_F(SerialDriverMarks, TheFifoCountsDecodedBytes) {
    Bytes fifteen(15, 0x30);
    device.hand(fifteen);
    device.hand({0xFF, 0x00, 0x42, 0xFF, 0xFF});
    EXPECT_EQ(ReadPortByte(smallPort, Com2Base + RegLsr), 0x61);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(ReadPortByte(smallPort, Com2Base), 0x30);
    }
    EXPECT_EQ(drain(), "r2FD:E9 r2F8:42 r2FD:61 r2F8:FF r2FD:60");
}

// A flush or a new claim ends a mark begun: what comes after is data.
TEST_F(SerialDriverMarks, AFlushOrANewClaimForgetsAMarkBegun) {
    device.hand({0xFF});
    EXPECT_EQ(drain(), "r2FD:60");
    FlushReceiveFifo(smallPort, Com2Base);
    device.hand({0x00, 0x41});
    EXPECT_EQ(drain(), "r2FD:61 r2F8:00 r2FD:61 r2F8:41 r2FD:60");

    device.hand({0xFF});
    EXPECT_EQ(drain(), "r2FD:60");
    device.claimAgain();
    device.hand({0x00, 0x41});
    EXPECT_EQ(drain(), "r2FD:61 r2F8:00 r2FD:61 r2F8:41 r2FD:60");
}

}  // namespace
