#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/portio/PortBackend.h"

namespace platform {

// Byte access to I/O ports. Until it is open, reads give 0 and writes go nowhere.
class TSmallPort {
public:
    explicit TSmallPort(std::unique_ptr<PortBackend> backend);
    ~TSmallPort();
    TSmallPort(const TSmallPort&) = delete;
    TSmallPort& operator=(const TSmallPort&) = delete;

    bool Opened() const { return opened_; }
    bool Open();

    std::uint8_t readByte(std::uint16_t port);
    void writeByte(std::uint16_t port, std::uint8_t value);
    bool awaitReceived(std::uint16_t base, std::int64_t timeoutNs);
    DeviceFailure deviceFailure() const { return backend_->deviceFailure(); }
    void note(const std::string& word);

private:
    std::unique_ptr<PortBackend> backend_;
    bool opened_ = false;
};

}  // namespace platform
