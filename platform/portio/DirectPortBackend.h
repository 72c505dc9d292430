#pragma once

#include "platform/portio/PortBackend.h"

namespace platform {

// The PC's own I/O ports (x86 Linux ioperm/inb/outb on the two COM port ranges). Opening needs
// CAP_SYS_RAWIO and fails elsewhere.
class DirectPortBackend final : public PortBackend {
public:
    bool open() override;
    void close() override;
    std::uint8_t readByte(std::uint16_t port) override;
    void writeByte(std::uint16_t port, std::uint8_t value) override;

private:
    bool open_ = false;
};

}  // namespace platform
