#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "device/Uart16550Registers.h"

namespace device {

// Register file of a 16550A UART, without time: the line (SimulatedComPort) decides when a byte
// leaves the transmitter and when one arrives. Offsets 0 to 7 from the base.
class Uart16550 {
public:
    static constexpr unsigned FifoSize = uart::FifoSize;

    enum class Parity { None, Odd, Even, Mark, Space };

    struct LineSettings {
        unsigned baud = 0;  // 0 while the divisor is 0: the line is dead
        unsigned dataBits = 8;
        Parity parity = Parity::None;
        unsigned stopBits = 1;
        // Bits one character takes on the wire: start, data, parity and stop.
        unsigned bitsPerCharacter() const {
            return 1 + dataBits + (parity == Parity::None ? 0 : 1) + stopBits;
        }
        bool operator==(const LineSettings&) const = default;
    };

    Uart16550() { reset(); }
    void reset();

    std::uint8_t read(unsigned offset);
    void write(unsigned offset, std::uint8_t value);

    LineSettings lineSettings() const;

    // Called on every LCR write that leaves the divisor latch closed, with the settings then in
    // force: that write is where a program finishes setting the line, also when it sets the
    // same line again on a device that is new to it.
    std::function<void(const LineSettings&)> onLineChange;
    // Called on every FCR write that clears a FIFO, with which ones it cleared.
    std::function<void(bool receive, bool transmit)> onFifoClear;
    // Called on every MCR write, with the modem control bits then set.
    std::function<void(std::uint8_t mcr)> onModemControl;

    // The line takes the next byte to send, if any.
    std::optional<std::uint8_t> takeTransmit();
    bool transmitPending() const { return !tx_.empty(); }
    // A byte arrived from the line, with the LSR error bits it came with (parity, framing,
    // break; others are no byte's own).
    void receive(std::uint8_t byte, std::uint8_t errors = 0);
    // Bytes were lost before they reached the FIFO (a driver's buffer ran over): the same
    // overrun as a full FIFO's.
    void overrun();

    // Register values for tests and the demo's view.
    std::uint8_t ier() const { return ier_; }
    std::uint8_t lcr() const { return lcr_; }
    std::uint8_t mcr() const { return mcr_; }
    std::uint16_t divisor() const { return divisor_; }
    bool fifoEnabled() const { return fifoEnabled_; }
    unsigned rxTriggerLevel() const;
    std::size_t rxCount() const { return rx_.size(); }
    std::size_t txCount() const { return tx_.size(); }
    unsigned overruns() const { return overruns_; }

private:
    std::uint8_t iir() const;
    std::uint8_t lsr();

    std::uint16_t divisor_ = 0;
    std::uint8_t ier_ = 0;
    std::uint8_t fcr_ = 0;
    std::uint8_t lcr_ = 0;
    std::uint8_t mcr_ = 0;
    std::uint8_t scr_ = 0;
    bool fifoEnabled_ = false;
    bool overrunFlag_ = false;
    unsigned overruns_ = 0;
    // A 16550 keeps each received byte's error bits beside it in the FIFO.
    struct Received {
        std::uint8_t byte;
        std::uint8_t errors;
    };
    std::deque<Received> rx_;
    std::deque<std::uint8_t> tx_;
};

}  // namespace device
