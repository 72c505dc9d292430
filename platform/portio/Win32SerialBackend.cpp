#include "platform/portio/Win32SerialBackend.h"

#include <algorithm>

#include "device/ComPorts.h"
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

}  // namespace

Win32SerialBackend::Win32SerialBackend(WindowsOs& os)
    : os_(os),
      comm_(os.comm()),
      coms_{Com{device::Com1Base, "COM1:", {}, 0}, Com{device::Com2Base, "COM2:", {}, 0}} {
    for (Com& com : coms_) {
        com.uart.onLineChange = [this, &com](const device::Uart16550::LineSettings& line) {
            setLine(com, line);
        };
        com.uart.onFifoClear = [this, &com](bool receive, bool transmit) {
            clearFifos(com, receive, transmit);
        };
        com.uart.onModemControl = [this, &com](std::uint8_t mcr) { setModemLines(com, mcr); };
    }
}

Win32SerialBackend::Com* Win32SerialBackend::find(std::uint16_t port, unsigned& offset) {
    for (Com& com : coms_) {
        if (port >= com.base && port < com.base + device::UartRegisterCount) {
            offset = port - com.base;
            return &com;
        }
    }
    return nullptr;
}

void* Win32SerialBackend::device(Com& com) {
    const ClaimedComHandle claimed = os_.claimedHandle(com.name);
    if (claimed.handle != nullptr && claimed.claim != com.claim) {
        // The line stays as claimed until the program programs the UART.
        com.claim = claimed.claim;
        readWithoutWaiting(com, claimed.handle);
    }
    return os_.claimedHandle(com.name).handle;
}

std::uint8_t Win32SerialBackend::readByte(std::uint16_t port) {
    unsigned offset = 0;
    Com* com = find(port, offset);
    if (com == nullptr) {
        return 0;
    }
    void* handle = device(*com);
    if (handle == nullptr) {
        return 0;
    }
    const bool latched = (com->uart.lcr() & LcrDlab) != 0;
    if ((offset == RegData && !latched) || offset == RegLsr) {
        takeReceived(*com, handle);
    }
    return com->uart.read(offset);
}

void Win32SerialBackend::writeByte(std::uint16_t port, std::uint8_t value) {
    unsigned offset = 0;
    Com* com = find(port, offset);
    if (com == nullptr) {
        return;
    }
    com->handle = device(*com);
    com->uart.write(offset, value);
    while (const auto byte = com->uart.takeTransmit()) {
        DWORD written = 0;
        // A full or vanished device loses the byte, as a full transmit FIFO would.
        if (com->handle != nullptr &&
            (!comm_.writeFile(com->handle, &*byte, 1, written) || written != 1)) {
            noteFailure(*com, comm_.lastError());
            break;
        }
    }
    com->handle = nullptr;
}

bool Win32SerialBackend::awaitReceived(std::uint16_t base, std::int64_t timeoutNs) {
    unsigned offset = 0;
    Com* com = find(base, offset);
    if (com == nullptr || offset != 0) {
        return false;
    }
    void* handle = device(*com);
    if (handle == nullptr) {
        return false;
    }
    if (com->uart.rxCount() > 0) {
        return true;
    }
    // The driver counts in whole milliseconds; rounded up, the bound is never cut short.
    const DWORD ms =
        static_cast<DWORD>(std::max<std::int64_t>((timeoutNs + 999'999) / 1'000'000, 1));
    if (ms != com->readWaitMs && !readWaitingUpTo(*com, handle, ms)) {
        return false;
    }
    std::uint8_t byte = 0;
    DWORD n = 0;
    if (!readUpTo(*com, handle, &byte, 1, n)) {
        return false;
    }
    // The driver notes an error as the byte comes in: the take after the read has it.
    if (n == 1) {
        takeReceived(*com, handle, {&byte, 1});
    }
    return true;
}

void Win32SerialBackend::takeReceived(Com& com, void* handle,
                                      std::span<const std::uint8_t> waited) {
    const std::size_t room = FifoSize - com.uart.rxCount();
    if (room == 0) {
        return;
    }
    std::uint8_t bytes[FifoSize];
    std::copy(waited.begin(), waited.end(), bytes);
    std::size_t count = waited.size();
    DWORD errors = 0;
    COMSTAT status{};
    if (comm_.clearCommError(handle, errors, status)) {
        // Only what is there: a read that asks for more may wait for it.
        const std::size_t wanted = std::min<std::size_t>(status.cbInQue, room - count);
        DWORD n = 0;
        if (wanted > 0 && readUpTo(com, handle, bytes + count, wanted, n)) {
            count += n;
        }
    } else {
        noteFailure(com, comm_.lastError());
    }
    if ((errors & (CE_OVERRUN | CE_RXOVER)) != 0) {
        com.uart.overrun();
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
        com.uart.receive(bytes[i], lineErrors);
    }
}

bool Win32SerialBackend::readUpTo(Com& com, void* handle, std::uint8_t* bytes, std::size_t count,
                                  unsigned long& read) {
    read = 0;
    if (!comm_.readFile(handle, bytes, static_cast<DWORD>(count), read)) {
        noteFailure(com, comm_.lastError());
        return false;
    }
    return true;
}

bool Win32SerialBackend::noteFailure(Com& com, unsigned long error) {
    // What a driver answers once its adapter has been pulled.
    if (error == ERROR_BAD_COMMAND || error == ERROR_DEVICE_NOT_CONNECTED ||
        error == ERROR_ACCESS_DENIED || error == ERROR_OPERATION_ABORTED ||
        error == ERROR_GEN_FAILURE) {
        com.handle = nullptr;
        os_.claimVanished(com.name, com.claim, error);
        return true;
    }
    return false;
}

bool Win32SerialBackend::checked(Com& com, bool done, const char* operation) {
    if (!done) {
        const DWORD error = comm_.lastError();
        // A device that has gone away refuses everything; its claim says so instead.
        if (!noteFailure(com, error)) {
            lineFailure_ =
                DeviceFailure{operation, static_cast<int>(error), lineFailure_.count + 1};
        }
    }
    return done;
}

// Every read returns at once with what the driver holds, nothing included.
void Win32SerialBackend::readWithoutWaiting(Com& com, void* handle) {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    com.readWaitMs = 0;
    checked(com, comm_.setCommTimeouts(handle, timeouts), "SetCommTimeouts");
}

// Every read returns once it has all it asked for, or after `ms`. Wine's driver keeps the
// documented "first byte" form of time-outs waiting to the end.
bool Win32SerialBackend::readWaitingUpTo(Com& com, void* handle, unsigned long ms) {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadTotalTimeoutConstant = ms;
    if (!checked(com, comm_.setCommTimeouts(handle, timeouts), "SetCommTimeouts")) {
        return false;
    }
    com.readWaitMs = ms;
    return true;
}

void Win32SerialBackend::setLine(Com& com, const device::Uart16550::LineSettings& line) {
    if (com.handle == nullptr) {
        return;
    }
    DCB dcb{};
    if (!checked(com, comm_.getCommState(com.handle, dcb), "GetCommState")) {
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
    const std::uint8_t mcr = com.uart.mcr();
    dcb.fDtrControl = (mcr & McrDtr) != 0 ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
    dcb.fRtsControl = (mcr & McrRts) != 0 ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
    // A rate the driver refuses leaves the line as it was.
    checked(com, comm_.setCommState(com.handle, dcb), "SetCommState");
}

void Win32SerialBackend::clearFifos(Com& com, bool receive, bool transmit) {
    if (com.handle == nullptr) {
        return;
    }
    checked(com,
            comm_.purgeComm(com.handle,
                            (receive ? PURGE_RXCLEAR : 0u) | (transmit ? PURGE_TXCLEAR : 0u)),
            "PurgeComm");
}

void Win32SerialBackend::setModemLines(Com& com, std::uint8_t mcr) {
    for (const DWORD function : {(mcr & McrDtr) != 0 ? DWORD(SETDTR) : DWORD(CLRDTR),
                                 (mcr & McrRts) != 0 ? DWORD(SETRTS) : DWORD(CLRRTS)}) {
        if (com.handle == nullptr) {
            return;
        }
        // A device without modem lines (a pseudo-terminal under Wine) has nothing to set, and
        // the unit uses none: only a refusal of lines that are there is worth reporting.
        if (!comm_.escapeCommFunction(com.handle, function) &&
            comm_.lastError() != ERROR_NOT_SUPPORTED) {
            checked(com, false, "EscapeCommFunction");
        }
    }
}

}  // namespace platform
