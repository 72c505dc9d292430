#include "platform/portio/Win32SerialBackend.h"

#include <windows.h>

namespace platform {

namespace {

constexpr unsigned RegData = 0;
constexpr unsigned RegFifo = 2;
constexpr unsigned RegLcr = 3;
constexpr unsigned RegMcr = 4;
constexpr unsigned RegLsr = 5;

constexpr std::uint8_t LcrDivisorLatch = 0x80;
constexpr std::uint8_t LcrEvenParity = 0x10;
constexpr std::uint8_t FcrClearReceive = 0x02;
constexpr std::uint8_t FcrClearTransmit = 0x04;
constexpr std::uint8_t McrDtr = 0x01;
constexpr std::uint8_t McrRts = 0x02;

// Every read returns at once with what the driver holds, nothing included.
void readWithoutWaiting(HANDLE handle) {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    SetCommTimeouts(handle, &timeouts);
}

}  // namespace

Win32SerialBackend::Win32SerialBackend(WindowsOs& os)
    : os_(os), coms_{Com{0x3F8, "COM1:", {}, 0}, Com{0x2F8, "COM2:", {}, 0}} {}

Win32SerialBackend::Com* Win32SerialBackend::find(std::uint16_t port, unsigned& offset) {
    for (Com& com : coms_) {
        if (port >= com.base && port < com.base + 8) {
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
        readWithoutWaiting(claimed.handle);
    }
    return claimed.handle;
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
    const bool latched = (com->uart.lcr() & LcrDivisorLatch) != 0;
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
    void* handle = device(*com);
    const bool latched = (com->uart.lcr() & LcrDivisorLatch) != 0;
    com->uart.write(offset, value);

    if (offset == RegData && !latched) {
        while (const auto byte = com->uart.takeTransmit()) {
            DWORD written = 0;
            // A full or vanished device loses the byte, as a full transmit FIFO would.
            if (handle != nullptr &&
                (!WriteFile(handle, &*byte, 1, &written, nullptr) || written != 1)) {
                noteFailure(*com, GetLastError());
                break;
            }
        }
    }
    if (handle == nullptr) {
        return;
    }
    if (offset == RegFifo) {
        DWORD purge = 0;
        purge |= (value & FcrClearReceive) != 0 ? PURGE_RXCLEAR : 0;
        purge |= (value & FcrClearTransmit) != 0 ? PURGE_TXCLEAR : 0;
        if (purge != 0) {
            PurgeComm(handle, purge);
        }
    } else if (offset == RegLcr && (value & LcrDivisorLatch) == 0) {
        setLine(*com, handle);
    } else if (offset == RegMcr) {
        setModemLines(*com, handle);
    }
}

void Win32SerialBackend::takeReceived(Com& com, void* handle) {
    const std::size_t room = sim::Uart16550::FifoSize - com.uart.rxCount();
    if (room == 0) {
        return;
    }
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(handle, &errors, &status)) {
        noteFailure(com, GetLastError());
        return;
    }
    if (status.cbInQue == 0) {
        return;
    }
    std::uint8_t buffer[sim::Uart16550::FifoSize];
    DWORD n = 0;
    if (!ReadFile(handle, buffer, static_cast<DWORD>(room), &n, nullptr)) {
        noteFailure(com, GetLastError());
        return;
    }
    for (DWORD i = 0; i < n; ++i) {
        com.uart.receive(buffer[i]);
    }
}

void Win32SerialBackend::noteFailure(const Com& com, unsigned long error) {
    // What a driver answers once its adapter has been pulled.
    if (error == ERROR_BAD_COMMAND || error == ERROR_DEVICE_NOT_CONNECTED ||
        error == ERROR_ACCESS_DENIED || error == ERROR_GEN_FAILURE) {
        os_.claimVanished(com.name, com.claim, error);
    }
}

void Win32SerialBackend::setLine(const Com& com, void* handle) {
    const sim::Uart16550::LineSettings line = com.uart.lineSettings();
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(handle, &dcb)) {
        return;
    }
    // A dead line (divisor 0) keeps the rate the device has.
    if (line.baud != 0) {
        dcb.BaudRate = line.baud;
    }
    dcb.fBinary = TRUE;
    dcb.ByteSize = static_cast<BYTE>(line.dataBits);
    dcb.fParity = line.parity ? TRUE : FALSE;
    dcb.Parity = !line.parity                            ? NOPARITY
                 : (com.uart.lcr() & LcrEvenParity) != 0 ? EVENPARITY
                                                         : ODDPARITY;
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
    dcb.fDtrControl = (com.uart.mcr() & McrDtr) != 0 ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
    dcb.fRtsControl = (com.uart.mcr() & McrRts) != 0 ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
    // A rate the driver refuses leaves the line as it was.
    SetCommState(handle, &dcb);
}

void Win32SerialBackend::setModemLines(const Com& com, void* handle) {
    // Devices without modem lines refuse; that changes nothing.
    EscapeCommFunction(handle, (com.uart.mcr() & McrDtr) != 0 ? SETDTR : CLRDTR);
    EscapeCommFunction(handle, (com.uart.mcr() & McrRts) != 0 ? SETRTS : CLRRTS);
}

}  // namespace platform
