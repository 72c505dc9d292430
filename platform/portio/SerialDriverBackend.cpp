#include "platform/portio/SerialDriverBackend.h"

#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <utility>

#include "device/ComPorts.h"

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

}  // namespace

SerialDriverBackend::SerialDriverBackend(ClaimedDevices& claims)
    : claims_(claims),
      coms_{Com{device::Com1Base, "COM1:", {}, 0}, Com{device::Com2Base, "COM2:", {}, 0}} {
    for (Com& com : coms_) {
        com.uart.onLineChange = [this, &com](const device::Uart16550::LineSettings& line) {
            if (com.fd >= 0) {
                setLine(com.fd, line);
            }
        };
        com.uart.onFifoClear = [this, &com](bool receive, bool transmit) {
            if (receive) {
                com.marks.reset();
            }
            if (com.fd >= 0) {
                clearFifos(com.fd, receive, transmit);
            }
        };
        com.uart.onModemControl = [this, &com](std::uint8_t mcr) {
            if (com.fd >= 0) {
                setModemLines(com.fd, mcr);
            }
        };
    }
}

SerialDriverBackend::Com* SerialDriverBackend::find(std::uint16_t port, unsigned& offset) {
    for (Com& com : coms_) {
        if (port >= com.base && port < com.base + device::UartRegisterCount) {
            offset = port - com.base;
            return &com;
        }
    }
    return nullptr;
}

int SerialDriverBackend::device(Com& com) {
    const ClaimedDevice claimed = claims_.claimedDevice(com.name);
    if (claimed.descriptor >= 0 && claimed.claim != com.claim) {
        // The device keeps the line it was claimed with until the program programs the UART:
        // the registers of a UART nobody has programmed yet describe no line worth setting.
        com.claim = claimed.claim;
        com.marks.reset();
        requestLowLatency(claimed.descriptor);
    }
    return claimed.descriptor;
}

std::uint8_t SerialDriverBackend::readByte(std::uint16_t port) {
    unsigned offset = 0;
    Com* com = find(port, offset);
    if (com == nullptr) {
        return 0;
    }
    const int fd = device(*com);
    if (fd < 0) {
        return 0;
    }
    const bool latched = (com->uart.lcr() & LcrDlab) != 0;
    if ((offset == RegData && !latched) || offset == RegLsr) {
        takeReceived(*com, fd);
    }
    return com->uart.read(offset);
}

void SerialDriverBackend::writeByte(std::uint16_t port, std::uint8_t value) {
    unsigned offset = 0;
    Com* com = find(port, offset);
    if (com == nullptr) {
        return;
    }
    com->fd = device(*com);
    com->uart.write(offset, value);
    while (const auto byte = com->uart.takeTransmit()) {
        // A full or vanished device loses the byte, as a full transmit FIFO would.
        if (com->fd >= 0 && ::write(com->fd, &*byte, 1) != 1) {
            noteFailure(*com, errno);
            break;
        }
    }
    com->fd = -1;
}

bool SerialDriverBackend::awaitReceived(std::uint16_t base, std::int64_t timeoutNs) {
    unsigned offset = 0;
    Com* com = find(base, offset);
    if (com == nullptr || offset != 0) {
        return false;
    }
    const int fd = device(*com);
    if (fd < 0) {
        return false;
    }
    if (com->uart.rxCount() > 0) {
        return true;
    }
    const std::int64_t waitNs = std::max<std::int64_t>(timeoutNs, 0);
    const timespec wait{static_cast<time_t>(waitNs / 1'000'000'000),
                        static_cast<long>(waitNs % 1'000'000'000)};
    pollfd watched{fd, POLLIN, 0};
    const int ready = ::ppoll(&watched, 1, &wait, nullptr);
    // A hung-up device is ready at once and for ever: that is no reply worth waiting on, and
    // the caller's steps see the device go.
    return ready == 0 || (ready == 1 && watched.revents == POLLIN);
}

void SerialDriverBackend::takeReceived(Com& com, int fd) {
    // The room is in bytes as the UART receives them; a mark reads as two or three of the
    // device's, so that many never overfill the FIFO.
    const std::size_t room = com.marks.rawRoom(device::Uart16550::FifoSize - com.uart.rxCount());
    if (room == 0) {
        return;
    }
    // Whatever the device's settings, only a device that has a byte is read: the program's
    // exchanges run in handlers that must never block.
    pollfd watched{fd, POLLIN, 0};
    if (::poll(&watched, 1, 0) != 1) {
        return;
    }
    if ((watched.revents & POLLIN) == 0) {
        if ((watched.revents & POLLHUP) != 0) {
            noteFailure(com, 0);
        }
        return;
    }
    std::uint8_t raw[device::Uart16550::FifoSize];
    const ssize_t n = ::read(fd, raw, room);
    if (n < 0 || (n == 0 && (watched.revents & POLLHUP) != 0)) {
        noteFailure(com, n < 0 ? errno : 0);
    }
    if (n <= 0) {
        return;
    }
    MarkedInput::Byte bytes[device::Uart16550::FifoSize];
    const bool parity = com.uart.lineSettings().parity != device::Uart16550::Parity::None;
    const std::size_t count = com.marks.decode({raw, static_cast<std::size_t>(n)}, parity, bytes);
    for (std::size_t i = 0; i < count; ++i) {
        com.uart.receive(bytes[i].value, bytes[i].errors);
    }
}

void SerialDriverBackend::noteFailure(const Com& com, int error) {
    if (error == 0 || error == EIO || error == ENXIO) {
        claims_.claimVanished(com.name, com.claim, error);
    }
}

bool SerialDriverBackend::checked(int result, const char* operation) {
    if (result != 0) {
        lastFailure_ = DeviceCallFailure{operation, errno};
        // Low latency and the modem lines only speed replies up or wire nothing the unit uses.
        const std::string name = operation;
        if (name == "tcgetattr" || name == "tcsetattr" || name == "tcflush") {
            lineFailure_ = DeviceFailure{name, errno, lineFailure_.count + 1};
        }
    }
    return result == 0;
}

void SerialDriverBackend::setLine(int fd, const device::Uart16550::LineSettings& line) {
    termios tio{};
    if (!checked(tcgetattr(fd, &tio), "tcgetattr")) {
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
    checked(tcsetattr(fd, TCSANOW, &tio), "tcsetattr");
}

void SerialDriverBackend::clearFifos(int fd, bool receive, bool transmit) {
    if (receive) {
        checked(tcflush(fd, TCIFLUSH), "tcflush");
    }
    if (transmit) {
        checked(tcflush(fd, TCOFLUSH), "tcflush");
    }
}

void SerialDriverBackend::requestLowLatency(int fd) {
    // Without it the 8250 driver hands a byte over from a work queue and an FTDI adapter holds
    // it for its 16 ms latency timer. Pseudo-terminals and many drivers refuse; replies then
    // come later, which the exchanges wait for.
    serial_struct serial{};
    if (checked(ioctl(fd, TIOCGSERIAL, &serial), "TIOCGSERIAL") &&
        (serial.flags & ASYNC_LOW_LATENCY) == 0) {
        serial.flags |= ASYNC_LOW_LATENCY;
        checked(ioctl(fd, TIOCSSERIAL, &serial), "TIOCSSERIAL");
    }
}

void SerialDriverBackend::setModemLines(int fd, std::uint8_t mcr) {
    // Pseudo-terminals have no modem lines; their refusal changes nothing.
    int lines = 0;
    if (!checked(ioctl(fd, TIOCMGET, &lines), "TIOCMGET")) {
        return;
    }
    lines &= ~(TIOCM_DTR | TIOCM_RTS);
    lines |= (mcr & McrDtr) != 0 ? TIOCM_DTR : 0;
    lines |= (mcr & McrRts) != 0 ? TIOCM_RTS : 0;
    checked(ioctl(fd, TIOCMSET, &lines), "TIOCMSET");
}

}  // namespace platform
