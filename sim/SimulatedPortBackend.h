#pragma once

#include <cstdint>
#include <map>

#include "platform/portio/PortBackend.h"
#include "sim/SimulatedComPort.h"

namespace sim {

// I/O ports answered by simulated UARTs, each at its base (8 registers). Ports outside every
// UART read as a floating bus (0xFF) and ignore writes.
class SimulatedPortBackend final : public platform::PortBackend {
public:
    explicit SimulatedPortBackend(std::map<std::uint16_t, SimulatedComPort*> uarts);
    bool open() override { return true; }
    void close() override {}
    std::uint8_t readByte(std::uint16_t port) override;
    void writeByte(std::uint16_t port, std::uint8_t value) override;

private:
    SimulatedComPort* find(std::uint16_t port, unsigned& offset) const;
    std::map<std::uint16_t, SimulatedComPort*> uarts_;
};

}  // namespace sim
