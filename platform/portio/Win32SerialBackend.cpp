#include "platform/portio/Win32SerialBackend.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/os/CommApi.h"

namespace platform {

namespace {

using namespace device::uart;

BYTE parityFor(device::Uart16550::Parity parity) {
    using Parity = device::Uart16550::Parity;
    switch (parity) {
        case Parity::None:
            return NOPARITY;
        case Parity::Odd:
            return ODDPARITY;
        case Parity::Even:
            return EVENPARITY;
        case Parity::Mark:
            return MARKPARITY;
        case Parity::Space:
            return SPACEPARITY;
    }
    return NOPARITY;
}

HANDLE handleOf(Handle device) {
    return reinterpret_cast<HANDLE>(device);
}

class CommLine final : public SerialLine {
public:
    CommLine(WindowsOs& os, std::string comName)
        : os_(os), comm_(os.comm()), name_(std::move(comName)) {}

    ComClaim claimed() const override { return os_.claimOf(name_); }
    void vanished(std::uint64_t claim, int error) override {
        os_.claimVanished(name_, claim, error);
    }

    void adopt(Handle device) override { readWithoutWaiting(handleOf(device)); }
    void setLine(Handle device, const device::Uart16550::LineSettings& line,
                 std::uint8_t mcr) override;
    void clear(Handle device, bool receive, bool transmit) override {
        checked(comm_.purgeComm(handleOf(device),
                                (receive ? PURGE_RXCLEAR : 0u) | (transmit ? PURGE_TXCLEAR : 0u)),
                "PurgeComm");
    }
    void setModemLines(Handle device, std::uint8_t mcr) override;
    bool write(Handle device, std::uint8_t byte) override {
        DWORD written = 0;
        if (!comm_.writeFile(handleOf(device), &byte, 1, written) || written != 1) {
            gone("WriteFile", comm_.lastError());
            return false;
        }
        return true;
    }
    Taken take(Handle device, std::span<const std::uint8_t> awaited, bool parity,
               std::span<Received> out) override;
    bool awaitFirst(Handle device, std::int64_t timeoutNs,
                    std::optional<std::uint8_t>& awaited) override;

private:
    // Reports what a driver answers once its adapter has been pulled; true then.
    bool gone(const char* operation, DWORD error) const {
        if (error == ERROR_BAD_COMMAND || error == ERROR_DEVICE_NOT_CONNECTED ||
            error == ERROR_ACCESS_DENIED || error == ERROR_OPERATION_ABORTED ||
            error == ERROR_GEN_FAILURE) {
            refuse(operation, static_cast<int>(error), Refusal::Gone);
            return true;
        }
        return false;
    }
    // Reports the refusal of `operation` when `done` is false; true when it was done.
    bool checked(bool done, const char* operation) const {
        if (!done) {
            const DWORD error = comm_.lastError();
            // A device that has gone away refuses everything; its claim says so instead.
            if (!gone(operation, error)) {
                refuse(operation, static_cast<int>(error), Refusal::Line);
            }
        }
        return done;
    }
    // Reads up to `count` bytes, waiting up to the read bound for them.
    bool readUpTo(HANDLE handle, std::uint8_t* bytes, std::size_t count, DWORD& read) const {
        read = 0;
        if (!comm_.readFile(handle, bytes, static_cast<DWORD>(count), read)) {
            gone("ReadFile", comm_.lastError());
            return false;
        }
        return true;
    }
    void readWithoutWaiting(HANDLE handle);
    bool readWaitingUpTo(HANDLE handle, DWORD ms);

    WindowsOs& os_;
    CommApi& comm_;
    const std::string name_;
    // The bound of the driver's reads in ms: 0 while they return at once.
    DWORD readWaitMs_ = 0;
};

SerialLine::Taken CommLine::take(Handle device, std::span<const std::uint8_t> awaited, bool,
                                 std::span<Received> out) {
    const HANDLE handle = handleOf(device);
    std::uint8_t bytes[FifoSize];
    std::copy(awaited.begin(), awaited.end(), bytes);
    std::size_t count = awaited.size();
    DWORD errors = 0;
    COMSTAT status{};
    if (comm_.clearCommError(handle, errors, status)) {
        // Only what is there: a read that asks for more may wait for it.
        const std::size_t wanted = std::min<std::size_t>(status.cbInQue, out.size() - count);
        DWORD n = 0;
        if (wanted > 0 && readUpTo(handle, bytes + count, wanted, n)) {
            count += n;
        }
    } else {
        gone("ClearCommError", comm_.lastError());
    }
    // The driver says which errors came since the last take, not with which byte: each byte
    // of the take carries them all. A break that left no byte in the buffer is the 0x00 that
    // a UART receives for it.
    const std::uint8_t lineErrors = ((errors & CE_RXPARITY) != 0 ? LsrParityError : 0) |
                                    ((errors & CE_FRAME) != 0 ? LsrFramingError : 0) |
                                    ((errors & CE_BREAK) != 0 ? LsrBreak : 0);
    if (count == 0 && (errors & CE_BREAK) != 0) {
        bytes[count++] = 0x00;
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = {bytes[i], lineErrors};
    }
    return {count, (errors & (CE_OVERRUN | CE_RXOVER)) != 0};
}

// Waits in a read that the driver ends with the first byte or at the bound.
bool CommLine::awaitFirst(Handle device, std::int64_t timeoutNs,
                          std::optional<std::uint8_t>& awaited) {
    const HANDLE handle = handleOf(device);
    // The driver counts in whole milliseconds; rounded up, the bound is never cut short.
    const DWORD ms =
        static_cast<DWORD>(std::max<std::int64_t>((timeoutNs + 999'999) / 1'000'000, 1));
    if (ms != readWaitMs_ && !readWaitingUpTo(handle, ms)) {
        return false;
    }
    std::uint8_t byte = 0;
    DWORD n = 0;
    if (!readUpTo(handle, &byte, 1, n)) {
        return false;
    }
    if (n == 1) {
        awaited = byte;
    }
    return true;
}

// Every read returns at once with what the driver holds, nothing included.
void CommLine::readWithoutWaiting(HANDLE handle) {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    readWaitMs_ = 0;
    checked(comm_.setCommTimeouts(handle, timeouts), "SetCommTimeouts");
}

// Every read returns once it has all it asked for, or after `ms`. Wine's driver keeps the
// documented "first byte" form of time-outs waiting to the end.
bool CommLine::readWaitingUpTo(HANDLE handle, DWORD ms) {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadTotalTimeoutConstant = ms;
    if (!checked(comm_.setCommTimeouts(handle, timeouts), "SetCommTimeouts")) {
        return false;
    }
    readWaitMs_ = ms;
    return true;
}

void CommLine::setLine(Handle device, const device::Uart16550::LineSettings& line,
                       std::uint8_t mcr) {
    const HANDLE handle = handleOf(device);
    DCB dcb{};
    if (!checked(comm_.getCommState(handle, dcb), "GetCommState")) {
        return;
    }
    // A dead line (divisor 0) keeps the rate the device has.
    if (line.baud != 0) {
        dcb.BaudRate = line.baud;
    }
    dcb.fBinary = TRUE;
    dcb.ByteSize = static_cast<BYTE>(line.dataBits);
    dcb.fParity = line.parity == device::Uart16550::Parity::None ? FALSE : TRUE;
    dcb.Parity = parityFor(line.parity);
    dcb.StopBits = line.stopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
    // Raw bytes, no handshake: the modem lines follow MCR alone.
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    dcb.fDtrControl = (mcr & McrDtr) != 0 ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
    dcb.fRtsControl = (mcr & McrRts) != 0 ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
    // A rate the driver refuses leaves the line as it was.
    checked(comm_.setCommState(handle, dcb), "SetCommState");
}

void CommLine::setModemLines(Handle device, std::uint8_t mcr) {
    for (const DWORD function : {(mcr & McrDtr) != 0 ? DWORD(SETDTR) : DWORD(CLRDTR),
                                 (mcr & McrRts) != 0 ? DWORD(SETRTS) : DWORD(CLRRTS)}) {
        // A device without modem lines (a pseudo-terminal under Wine) has nothing to set, and
        // the unit uses none: only a refusal of lines that are there is worth reporting.
        if (!comm_.escapeCommFunction(handleOf(device), function)) {
            const DWORD error = comm_.lastError();
            if (gone("EscapeCommFunction", error)) {
                return;
            }
            if (error != ERROR_NOT_SUPPORTED) {
                refuse("EscapeCommFunction", static_cast<int>(error), Refusal::Line);
            }
        }
    }
}

}  // namespace

Win32SerialBackend::Win32SerialBackend(WindowsOs& os)
    : SerialRegisterBackend(
          [&os](const std::string& comName) { return std::make_unique<CommLine>(os, comName); }) {}

}  // namespace platform
