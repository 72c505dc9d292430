#include "platform/portio/SerialDriverBackend.h"

#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/portio/MarkedInput.h"

namespace platform {

namespace {

using namespace device::uart;

speed_t speedFor(unsigned baud) {
    static constexpr std::pair<unsigned, speed_t> speeds[] = {
        {50, B50},       {75, B75},       {110, B110},     {134, B134},
        {150, B150},     {300, B300},     {600, B600},     {1200, B1200},
        {1800, B1800},   {2400, B2400},   {4800, B4800},   {9600, B9600},
        {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}};
    for (const auto& [rate, speed] : speeds) {
        if (rate == baud) {
            return speed;
        }
    }
    return B0;
}

tcflag_t characterSize(unsigned dataBits) {
    switch (dataBits) {
        case 5:
            return CS5;
        case 6:
            return CS6;
        case 7:
            return CS7;
        default:
            return CS8;
    }
}

tcflag_t parityFlags(device::Uart16550::Parity parity) {
    using Parity = device::Uart16550::Parity;
    switch (parity) {
        case Parity::None:
            return 0;
        case Parity::Odd:
            return PARENB | PARODD;
        case Parity::Even:
            return PARENB;
        case Parity::Mark:
            return PARENB | CMSPAR | PARODD;
        case Parity::Space:
            return PARENB | CMSPAR;
    }
    return 0;
}

int descriptor(Handle device) {
    return static_cast<int>(device);
}

class TerminalLine final : public SerialLine {
public:
    TerminalLine(ClaimedDevices& claims, std::string comName)
        : claims_(claims), name_(std::move(comName)) {}

    ComClaim claimed() const override {
        const ClaimedDevice claimed = claims_.claimedDevice(name_);
        return {claimed.descriptor >= 0 ? static_cast<Handle>(claimed.descriptor) : InvalidHandle,
                claimed.claim};
    }
    void vanished(std::uint64_t claim, int error) override {
        claims_.claimVanished(name_, claim, error);
    }

    void adopt(Handle device) override {
        marks_.reset();
        requestLowLatency(descriptor(device));
    }
    // Only a device that has a byte is read: the program's exchanges run in handlers that must
    // never block, whatever the device's settings.
    Taken take(Handle device, std::span<const std::uint8_t> awaited, bool parity,
               std::span<Received> out) override;
    // Waits on the device itself, so that a reply is seen the moment the driver has it.
    bool awaitFirst(Handle device, std::int64_t timeoutNs,
                    std::optional<std::uint8_t>& awaited) override;
    void setLine(Handle device, const device::Uart16550::LineSettings& line,
                 std::uint8_t mcr) override;
    void clear(Handle device, bool receive, bool transmit) override;
    void setModemLines(Handle device, std::uint8_t mcr) override;
    bool write(Handle device, std::uint8_t byte) override;

private:
    void requestLowLatency(int fd);
    // A read or write that fails so, or a device that hung up (0), means it has gone away.
    void failed(const char* operation, int error) const {
        if (error == 0 || error == EIO || error == ENXIO) {
            refuse(operation, error, Refusal::Gone);
        }
    }
    // Reports the failure of a call that returned `result`; true when it succeeded.
    bool checked(int result, const char* operation, Refusal refusal) const {
        if (result != 0) {
            refuse(operation, errno, refusal);
        }
        return result == 0;
    }

    ClaimedDevices& claims_;
    const std::string name_;
    MarkedInput marks_{};  // the line errors the driver marks in what it hands over
};

SerialLine::Taken TerminalLine::take(Handle device, std::span<const std::uint8_t>, bool parity,
                                     std::span<Received> out) {
    // The room is in bytes as the UART receives them; a mark reads as two or three of the
    // device's, so that many never overfill the FIFO.
    const std::size_t room = marks_.rawRoom(out.size());
    if (room == 0) {
        return {};
    }
    const int fd = descriptor(device);
    pollfd watched{fd, POLLIN, 0};
    if (::poll(&watched, 1, 0) != 1) {
        return {};
    }
    if ((watched.revents & POLLIN) == 0) {
        if ((watched.revents & POLLHUP) != 0) {
            failed("poll", 0);
        }
        return {};
    }
    std::uint8_t raw[device::Uart16550::FifoSize];
    const ssize_t n = ::read(fd, raw, room);
    if (n < 0 || (n == 0 && (watched.revents & POLLHUP) != 0)) {
        failed("read", n < 0 ? errno : 0);
    }
    if (n <= 0) {
        return {};
    }
    MarkedInput::Byte bytes[device::Uart16550::FifoSize];
    const std::size_t count = marks_.decode({raw, static_cast<std::size_t>(n)}, parity, bytes);
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = {bytes[i].value, bytes[i].errors};
    }
    return {count, false};
}

bool TerminalLine::awaitFirst(Handle device, std::int64_t timeoutNs, std::optional<std::uint8_t>&) {
    const std::int64_t waitNs = std::max<std::int64_t>(timeoutNs, 0);
    const timespec wait{static_cast<time_t>(waitNs / 1'000'000'000),
                        static_cast<long>(waitNs % 1'000'000'000)};
    pollfd watched{descriptor(device), POLLIN, 0};
    const int ready = ::ppoll(&watched, 1, &wait, nullptr);
    // A hung-up device is ready at once and for ever: that is no reply worth waiting on, and
    // the caller's steps see the device go.
    return ready == 0 || (ready == 1 && watched.revents == POLLIN);
}

bool TerminalLine::write(Handle device, std::uint8_t byte) {
    if (::write(descriptor(device), &byte, 1) != 1) {
        failed("write", errno);
        return false;
    }
    return true;
}

void TerminalLine::setLine(Handle device, const device::Uart16550::LineSettings& line,
                           std::uint8_t) {
    const int fd = descriptor(device);
    termios tio{};
    if (!checked(tcgetattr(fd, &tio), "tcgetattr", Refusal::Line)) {
        return;
    }
    cfmakeraw(&tio);
    // Bytes with a parity or framing error, and breaks, come marked: "\377 \0 x", "\377 \0 \0";
    // a data byte 0xFF then comes doubled. Ignored, stripped or taken as a signal, they would
    // pass as clean bytes or not at all.
    tio.c_iflag &= ~(IGNPAR | IGNBRK | BRKINT | ISTRIP);
    tio.c_iflag |= INPCK | PARMRK;
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    tio.c_cflag |= CLOCAL | CREAD | characterSize(line.dataBits) | parityFlags(line.parity);
    if (line.stopBits == 2) {
        tio.c_cflag |= CSTOPB;
    }
    // A rate the device cannot be set to keeps the rate it has.
    if (const speed_t speed = speedFor(line.baud); speed != B0) {
        cfsetispeed(&tio, speed);
        cfsetospeed(&tio, speed);
    }
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    checked(tcsetattr(fd, TCSANOW, &tio), "tcsetattr", Refusal::Line);
}

void TerminalLine::clear(Handle device, bool receive, bool transmit) {
    if (receive) {
        marks_.reset();
        checked(tcflush(descriptor(device), TCIFLUSH), "tcflush", Refusal::Line);
    }
    if (transmit) {
        checked(tcflush(descriptor(device), TCOFLUSH), "tcflush", Refusal::Line);
    }
}

void TerminalLine::requestLowLatency(int fd) {
    // Without it the 8250 driver hands a byte over from a work queue and an FTDI adapter holds
    // it for its 16 ms latency timer. Pseudo-terminals and many drivers refuse; replies then
    // come later, which the exchanges wait for.
    serial_struct serial{};
    if (checked(ioctl(fd, TIOCGSERIAL, &serial), "TIOCGSERIAL", Refusal::Aside) &&
        (serial.flags & ASYNC_LOW_LATENCY) == 0) {
        serial.flags |= ASYNC_LOW_LATENCY;
        checked(ioctl(fd, TIOCSSERIAL, &serial), "TIOCSSERIAL", Refusal::Aside);
    }
}

void TerminalLine::setModemLines(Handle device, std::uint8_t mcr) {
    // Pseudo-terminals have no modem lines; their refusal changes nothing.
    const int fd = descriptor(device);
    int lines = 0;
    if (!checked(ioctl(fd, TIOCMGET, &lines), "TIOCMGET", Refusal::Aside)) {
        return;
    }
    lines &= ~(TIOCM_DTR | TIOCM_RTS);
    lines |= (mcr & McrDtr) != 0 ? TIOCM_DTR : 0;
    lines |= (mcr & McrRts) != 0 ? TIOCM_RTS : 0;
    checked(ioctl(fd, TIOCMSET, &lines), "TIOCMSET", Refusal::Aside);
}

}  // namespace

SerialDriverBackend::SerialDriverBackend(ClaimedDevices& claims)
    : SerialRegisterBackend([&claims](const std::string& comName) {
          return std::make_unique<TerminalLine>(claims, comName);
      }) {}

}  // namespace platform
