#pragma once

#include <cstdint>
#include <deque>

#include "core/Clock.h"
#include "device/Uart16550.h"
#include "sim/LaserUnit.h"

namespace sim {

// One UART and what its line reaches: a laser unit, or nothing. Bytes take their time on the
// line in each direction, measured on `clock`; every register access first brings the model up
// to the clock's present. The unit listens at 4800 baud 8N1 only: a byte sent in another format
// reaches it garbled and is lost, as is its reply on a UART set to another format.
class SimulatedComPort {
public:
    static constexpr unsigned UnitBaud = 4800;

    SimulatedComPort(const core::Clock& clock, LaserUnit* unit);
    ~SimulatedComPort();
    SimulatedComPort(const SimulatedComPort&) = delete;
    SimulatedComPort& operator=(const SimulatedComPort&) = delete;

    std::uint8_t read(unsigned offset);
    void write(unsigned offset, std::uint8_t value);

    // Brings the line and the unit up to the clock's present.
    void advance();

    device::Uart16550& uart() { return uart_; }
    LaserUnit* unit() { return unit_; }
    // Bytes lost because the UART's line format did not match the unit's.
    unsigned garbledBytes() const { return garbled_; }

    // Time one character takes at the given settings.
    static std::int64_t characterTimeNs(const device::Uart16550::LineSettings& settings);

private:
    struct Arrival {
        std::int64_t atNs;
        std::uint8_t byte;
        std::uint8_t lineErrors;
    };
    void startTransmit(std::int64_t atNs);
    void finishTransmit();
    void deliverReply();
    void sendFromUnit(std::uint8_t byte, std::int64_t atNs, std::uint8_t lineErrors);

    const core::Clock& clock_;
    LaserUnit* unit_;
    device::Uart16550 uart_;
    bool transmitting_ = false;
    std::uint8_t shifting_ = 0;
    std::int64_t shiftEndNs_ = 0;
    device::Uart16550::LineSettings shiftSettings_;
    std::int64_t unitTxFreeNs_ = 0;
    std::deque<Arrival> toUart_;
    unsigned garbled_ = 0;
};

}  // namespace sim
