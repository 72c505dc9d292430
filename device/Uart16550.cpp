/*
 * Models the registers and the two FIFOs of the UART, with no timing of its own. A program works
 * through read and write; the line side puts bytes in with receive and takes them out with
 * takeTransmit. The divisor latch bit in LCR decides whether offsets 0 and 1 reach the divisor or
 * the data and interrupt registers. Some reads change state: data reads consume a byte, and line
 * status reads clear error flags. Callbacks run inside write, after the registers have been
 * updated.
 */
#include "device/Uart16550.h"

#include <algorithm>
#include <array>

namespace device {

namespace {

using namespace uart;

// Indexed by the top two bits of FCR.
constexpr std::array<unsigned, 4> TriggerLevels{1, 4, 8, 14};

Uart16550::Parity parityOf(std::uint8_t lcr) {
    if ((lcr & LcrParity) == 0) {
        return Uart16550::Parity::None;
    }
    const bool even = (lcr & LcrEvenParity) != 0;
    if ((lcr & LcrStickParity) != 0) {
        // A stuck parity bit is the inverse of the even-parity select: 1 (mark) when it is clear.
        return even ? Uart16550::Parity::Space : Uart16550::Parity::Mark;
    }
    return even ? Uart16550::Parity::Even : Uart16550::Parity::Odd;
}

}  // namespace

// Leaves the three callbacks installed and calls none of them, so a listener is not told that the
// line settings went back to zero.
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
            const std::uint8_t byte = rx_.front().byte;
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
                // With the transmitter full, 16 bytes with FIFOs on or one with them off, the byte
                // is dropped silently.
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
            // Switching FIFO mode in either direction empties both queues even without the clear
            // bits, so 16 queued bytes can't remain when the capacity falls to one.
            const bool toggled = enable != fifoEnabled_;
            if (toggled || (value & FcrClearRx)) {
                rx_.clear();
            }
            if (toggled || (value & FcrClearTx)) {
                tx_.clear();
            }
            fifoEnabled_ = enable;
            fcr_ = value & FcrTriggerMask;
            if ((value & (FcrClearRx | FcrClearTx)) != 0 && onFifoClear) {
                onFifoClear((value & FcrClearRx) != 0, (value & FcrClearTx) != 0);
            }
            break;
        }
        case RegLcr:
            lcr_ = value;
            // While the latch is open the divisor may be half written, so listeners hear of the
            // settings only once it closes.
            if ((value & LcrDlab) == 0 && onLineChange) {
                onLineChange(lineSettings());
            }
            break;
        case RegMcr:
            mcr_ = value & McrMask;
            if (onModemControl) {
                onModemControl(mcr_);
            }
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
    // Divisor 12 gives 115200 / 12 = 9600 baud; the zero test also avoids a division by zero.
    settings.baud = divisor_ == 0 ? 0 : BaudBase / divisor_;
    settings.dataBits = 5 + (lcr_ & LcrWordLengthMask);
    settings.parity = parityOf(lcr_);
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

void Uart16550::receive(std::uint8_t byte, std::uint8_t errors) {
    // A full queue keeps its older bytes and loses the new one.
    if (rx_.size() >= (fifoEnabled_ ? FifoSize : 1)) {
        overrun();
        return;
    }
    errors &= LsrParityError | LsrFramingError | LsrBreak;
    // A break holds the line low through the stop bit as well: the chip reports both.
    if ((errors & LsrBreak) != 0) {
        errors |= LsrFramingError;
    }
    rx_.push_back({byte, errors});
}

void Uart16550::overrun() {
    // The flag lasts until the next line status read, while the counter keeps growing until reset.
    overrunFlag_ = true;
    ++overruns_;
}

unsigned Uart16550::rxTriggerLevel() const {
    // The mask leaves only bits 6 and 7, so the index stays within 0 to 3: 0x80 >> 6 is 2, a level
    // of 8 bytes.
    return TriggerLevels[fcr_ >> 6];
}

// Received data is tested first and hides an empty transmitter when both are pending. Without
// FIFOs a single byte is enough, whatever trigger level is stored.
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

// Not const because reading has side effects: a second read straight after no longer shows the
// front byte's errors or the overrun. Errors of bytes further back stay until those bytes reach
// the front.
std::uint8_t Uart16550::lsr() {
    std::uint8_t value = 0;
    if (!rx_.empty()) {
        value |= LsrDataReady | rx_.front().errors;
        // Bit 7 exists in FIFO mode only, and counts the top byte's errors before this read.
        if (fifoEnabled_ &&
            std::any_of(rx_.begin(), rx_.end(), [](const Received& r) { return r.errors != 0; })) {
            value |= LsrRxFifoError;
        }
        // The chip reports the top byte's errors once: this read clears them.
        rx_.front().errors = 0;
    }
    if (overrunFlag_) {
        value |= LsrOverrun;
        overrunFlag_ = false;
    }
    // Both bits follow the queue alone: a byte counts as sent once takeTransmit has removed it.
    if (tx_.empty()) {
        value |= LsrThrEmpty | LsrTxEmpty;
    }
    return value;
}

}  // namespace device
