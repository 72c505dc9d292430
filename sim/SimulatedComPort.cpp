/*
 * Runs the serial line as timed events against the clock, without a thread or a timer. Each
 * register access first calls advance(), which replays in time order the bytes that have finished
 * since the last call. A byte from the UART reaches the unit at the end of its character; the unit
 * answers through its sendWithErrors callback, which puts the reply in toUart_ with its arrival
 * time. With a unit attached, a byte in the wrong format is counted and dropped in either
 * direction.
 */
#include "sim/SimulatedComPort.h"

#include <algorithm>

namespace sim {

namespace {

const device::Uart16550::LineSettings UnitSettings{SimulatedComPort::UnitBaud, 8,
                                                   device::Uart16550::Parity::None, 1};

}  // namespace

SimulatedComPort::SimulatedComPort(const core::Clock& clock, LaserUnit* unit)
    : clock_(clock), unit_(unit) {
    if (unit_) {
        unit_->sendWithErrors = [this](std::uint8_t byte, std::int64_t atNs,
                                       std::uint8_t lineErrors) {
            sendFromUnit(byte, atNs, lineErrors);
        };
    }
}

SimulatedComPort::~SimulatedComPort() {
    if (unit_) {
        // The callback holds this object's address, and the unit may outlive the port.
        unit_->sendWithErrors = nullptr;
    }
}

std::uint8_t SimulatedComPort::read(unsigned offset) {
    advance();
    return uart_.read(offset);
}

void SimulatedComPort::write(unsigned offset, std::uint8_t value) {
    advance();
    uart_.write(offset, value);
    if (!transmitting_) {
        startTransmit(clock_.nowNs());
    }
}

void SimulatedComPort::advance() {
    const std::int64_t now = clock_.nowNs();
    for (;;) {
        const bool txDue = transmitting_ && shiftEndNs_ <= now;
        const bool rxDue = !toUart_.empty() && toUart_.front().atNs <= now;
        // The earlier event goes first, and a reply wins a tie. Finishing a byte can queue new
        // replies, so both conditions are worked out again on each pass.
        if (rxDue && (!txDue || toUart_.front().atNs <= shiftEndNs_)) {
            deliverReply();
        } else if (txDue) {
            finishTransmit();
        } else {
            break;
        }
    }
    if (unit_) {
        unit_->idle(now);
    }
}

std::int64_t SimulatedComPort::characterTimeNs(const device::Uart16550::LineSettings& settings) {
    if (settings.baud == 0) {
        return 0;
    }
    return std::int64_t{settings.bitsPerCharacter()} * 1'000'000'000 / settings.baud;
}

void SimulatedComPort::startTransmit(std::int64_t atNs) {
    const auto byte = uart_.takeTransmit();
    transmitting_ = byte.has_value();
    if (!transmitting_) {
        return;
    }
    shifting_ = *byte;
    shiftSettings_ = uart_.lineSettings();
    shiftEndNs_ = atNs + characterTimeNs(shiftSettings_);
}

void SimulatedComPort::finishTransmit() {
    if (unit_) {
        if (shiftSettings_ == UnitSettings) {
            unit_->receive(shifting_, shiftEndNs_);
        } else {
            ++garbled_;
        }
    }
    startTransmit(shiftEndNs_);
}

void SimulatedComPort::deliverReply() {
    const Arrival arrival = toUart_.front();
    toUart_.pop_front();
    if (uart_.lineSettings() == UnitSettings) {
        uart_.receive(arrival.byte, arrival.lineErrors);
    } else {
        ++garbled_;
    }
}

void SimulatedComPort::sendFromUnit(std::uint8_t byte, std::int64_t atNs, std::uint8_t lineErrors) {
    // A reply due while another is on the line waits for it: two bytes sent at 0 arrive at
    // 2,083,333 and 4,166,666 ns. Arrival times never run backwards, so advance() needs to look
    // only at the front.
    const std::int64_t start = std::max(atNs, unitTxFreeNs_);
    unitTxFreeNs_ = start + characterTimeNs(UnitSettings);
    toUart_.push_back({unitTxFreeNs_, byte, lineErrors});
}

}  // namespace sim
