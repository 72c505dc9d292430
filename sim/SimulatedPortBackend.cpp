/*
 * Routes port reads and writes to the simulated UART whose registers cover the port, passing on
 * the offset from its base.
 */
#include "sim/SimulatedPortBackend.h"

#include <iterator>
#include <utility>

#include "device/ComPorts.h"

namespace sim {

namespace {

constexpr std::uint8_t FloatingBus = 0xFF;

}  // namespace

SimulatedPortBackend::SimulatedPortBackend(std::map<std::uint16_t, SimulatedComPort*> uarts)
    : uarts_(std::move(uarts)) {}

std::uint8_t SimulatedPortBackend::readByte(std::uint16_t port) {
    unsigned offset = 0;
    SimulatedComPort* uart = find(port, offset);
    return uart ? uart->read(offset) : FloatingBus;
}

void SimulatedPortBackend::writeByte(std::uint16_t port, std::uint8_t value) {
    unsigned offset = 0;
    if (SimulatedComPort* uart = find(port, offset)) {
        uart->write(offset, value);
    }
}

SimulatedComPort* SimulatedPortBackend::find(std::uint16_t port, unsigned& offset) const {
    // upper_bound finds the first base above the port, so only the entry before it can match. With
    // bases 0x2F8 and 0x3F8, port 0x3FD gives offset 5 at 0x3F8, while 0x300 lies 8 past 0x2F8 and
    // is refused.
    auto above = uarts_.upper_bound(port);
    if (above == uarts_.begin()) {
        return nullptr;
    }
    const auto& [base, uart] = *std::prev(above);
    const unsigned fromBase = port - base;
    if (fromBase >= device::UartRegisterCount) {
        return nullptr;
    }
    offset = fromBase;
    return uart;
}

}  // namespace sim
