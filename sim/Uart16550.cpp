#include "sim/Uart16550.h"

#include <array>

namespace sim {

namespace {

enum Offset : unsigned {
    RegData = 0,  // THR / RBR, or DLL while the divisor latch is open
    RegIer = 1,   // IER, or DLM while the divisor latch is open
    RegFifo = 2,  // FCR when written, IIR when read
    RegLcr = 3,
    RegMcr = 4,
    RegLsr = 5,
    RegMsr = 6,
    RegScr = 7,
};

constexpr std::uint8_t IerRxData = 0x01;    // interrupt when received data is available
constexpr std::uint8_t IerThrEmpty = 0x02;  // interrupt when the holding register is empty
constexpr std::uint8_t IerMask = 0x0F;      // the upper nibble does not exist on a 16550

constexpr std::uint8_t IirNoInterrupt = 0x01;  // set while nothing is pending
constexpr std::uint8_t IirThrEmpty = 0x02;     // holding register empty
constexpr std::uint8_t IirRxData = 0x04;       // received data available
constexpr std::uint8_t IirFifoEnabled = 0xC0;  // both FIFOs are on

constexpr std::uint8_t FcrFifoEnable = 0x01;   // turns both FIFOs on
constexpr std::uint8_t FcrClearRx = 0x02;      // empties the RX FIFO, then clears itself
constexpr std::uint8_t FcrClearTx = 0x04;      // empties the TX FIFO, then clears itself
constexpr std::uint8_t FcrTriggerMask = 0xC0;  // RX trigger level: 1, 4, 8 or 14 bytes

constexpr std::uint8_t LcrWordLengthMask = 0x03;  // 5 to 8 data bits
constexpr std::uint8_t LcrTwoStopBits = 0x04;     // 2 stop bits instead of 1
constexpr std::uint8_t LcrParity = 0x08;          // a parity bit follows the data
constexpr std::uint8_t LcrDlab = 0x80;            // registers 0 and 1 become the divisor latch

constexpr std::uint8_t McrMask = 0x1F;  // DTR, RTS, OUT1, OUT2 and loopback

constexpr std::uint8_t LsrDataReady = 0x01;  // the RX FIFO holds a byte
constexpr std::uint8_t LsrOverrun = 0x02;    // a byte was lost on a full RX FIFO
constexpr std::uint8_t LsrThrEmpty = 0x20;   // the TX FIFO is empty
constexpr std::uint8_t LsrTxEmpty = 0x40;    // nothing left to send

constexpr std::uint8_t MsrNoModemLines = 0x00;  // CTS, DSR, RI and DCD are not wired

constexpr unsigned BaudBase = Uart16550::ClockHz / 16;
constexpr std::array<unsigned, 4> TriggerLevels{1, 4, 8, 14};

}  // namespace

void Uart16550::reset() {
    divisor_ = 0;
    ier_ = 0;
    fcr_ = 0;
    lcr_ = 0;
    mcr_ = 0;
    scr_ = 0;
    fifoEnabled_ = false;
    overrunFlag_ = false;
    overruns_ = 0;
    rx_.clear();
    tx_.clear();
}

std::uint8_t Uart16550::read(unsigned offset) {
    const bool dlab = (lcr_ & LcrDlab) != 0;
    switch (offset & 7) {
        case RegData: {
            if (dlab) {
                return static_cast<std::uint8_t>(divisor_ & 0xFF);
            }
            // A reply that has not arrived yet reads as 0, not as a stale byte.
            if (rx_.empty()) {
                return 0;
            }
            const std::uint8_t byte = rx_.front();
            rx_.pop_front();
            return byte;
        }
        case RegIer:
            return dlab ? static_cast<std::uint8_t>(divisor_ >> 8) : ier_;
        case RegFifo:
            return iir();
        case RegLcr:
            return lcr_;
        case RegMcr:
            return mcr_;
        case RegLsr:
            return lsr();
        case RegMsr:
            return MsrNoModemLines;
        default:  // RegScr
            return scr_;
    }
}

void Uart16550::write(unsigned offset, std::uint8_t value) {
    const bool dlab = (lcr_ & LcrDlab) != 0;
    switch (offset & 7) {
        case RegData:
            if (dlab) {
                divisor_ = static_cast<std::uint16_t>((divisor_ & 0xFF00) | value);
            } else if (tx_.size() < (fifoEnabled_ ? FifoSize : 1)) {
                tx_.push_back(value);
            }
            break;
        case RegIer:
            if (dlab) {
                divisor_ = static_cast<std::uint16_t>((divisor_ & 0x00FF) | (value << 8));
            } else {
                ier_ = value & IerMask;
            }
            break;
        case RegFifo: {
            const bool enable = (value & FcrFifoEnable) != 0;
            const bool toggled = enable != fifoEnabled_;
            if (toggled || (value & FcrClearRx)) {
                rx_.clear();
            }
            if (toggled || (value & FcrClearTx)) {
                tx_.clear();
            }
            fifoEnabled_ = enable;
            fcr_ = value & FcrTriggerMask;
            break;
        }
        case RegLcr:
            lcr_ = value;
            break;
        case RegMcr:
            mcr_ = value & McrMask;
            break;
        case RegScr:
            scr_ = value;
            break;
        default:  // LSR and MSR are read-only
            break;
    }
}

Uart16550::LineSettings Uart16550::lineSettings() const {
    LineSettings settings;
    settings.baud = divisor_ == 0 ? 0 : BaudBase / divisor_;
    settings.dataBits = 5 + (lcr_ & LcrWordLengthMask);
    settings.parity = (lcr_ & LcrParity) != 0;
    settings.stopBits = (lcr_ & LcrTwoStopBits) ? 2 : 1;
    return settings;
}

std::optional<std::uint8_t> Uart16550::takeTransmit() {
    if (tx_.empty()) {
        return std::nullopt;
    }
    const std::uint8_t byte = tx_.front();
    tx_.pop_front();
    return byte;
}

void Uart16550::receive(std::uint8_t byte) {
    if (rx_.size() >= (fifoEnabled_ ? FifoSize : 1)) {
        overrunFlag_ = true;
        ++overruns_;
        return;
    }
    rx_.push_back(byte);
}

unsigned Uart16550::rxTriggerLevel() const {
    return TriggerLevels[fcr_ >> 6];
}

std::uint8_t Uart16550::iir() const {
    const std::uint8_t fifoBits = fifoEnabled_ ? IirFifoEnabled : 0;
    const std::size_t rxThreshold = fifoEnabled_ ? rxTriggerLevel() : 1;
    if ((ier_ & IerRxData) && rx_.size() >= rxThreshold) {
        return fifoBits | IirRxData;
    }
    if ((ier_ & IerThrEmpty) && tx_.empty()) {
        return fifoBits | IirThrEmpty;
    }
    return fifoBits | IirNoInterrupt;
}

std::uint8_t Uart16550::lsr() {
    std::uint8_t value = 0;
    if (!rx_.empty()) {
        value |= LsrDataReady;
    }
    if (overrunFlag_) {
        value |= LsrOverrun;
        overrunFlag_ = false;
    }
    if (tx_.empty()) {
        value |= LsrThrEmpty | LsrTxEmpty;
    }
    return value;
}

}  // namespace sim
