#pragma once

#include <cstdint>

namespace platform {

// How TSmallPort reaches I/O ports: the real ones, or a model of them.
class PortBackend {
public:
    virtual ~PortBackend() = default;
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual std::uint8_t readByte(std::uint16_t port) = 0;
    virtual void writeByte(std::uint16_t port, std::uint8_t value) = 0;
};

}  // namespace platform
