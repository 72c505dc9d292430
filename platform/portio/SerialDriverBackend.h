#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "device/Uart16550.h"
#include "platform/os/ClaimedDevices.h"
#include "platform/portio/PortBackend.h"

namespace platform {

// I/O ports for machines without direct port access: each COM port's UART registers are kept
// here and carried over the serial device that the claim holds for that port (COM1 at 0x3F8,
// COM2 at 0x2F8). A byte written to the transmit register goes to the device at once; the line
// status's data-ready bit and the receive register show what the device has received by then;
// the divisor and line control registers set the device's line. Everything is non-blocking:
// exchanges run inside handlers that must never wait for a device. Without a claim, or once the
// device has gone away, writes go nowhere and reads give 0.
class SerialDriverBackend final : public PortBackend {
public:
    explicit SerialDriverBackend(ClaimedDevices& claims);

    bool open() override { return true; }
    void close() override {}
    std::uint8_t readByte(std::uint16_t port) override;
    void writeByte(std::uint16_t port, std::uint8_t value) override;

private:
    struct Com {
        std::uint16_t base;
        std::string name;
        device::Uart16550 uart;
        std::uint64_t claim = 0;
    };
    Com* find(std::uint16_t port, unsigned& offset);
    // The claimed device's descriptor, or -1.
    int device(Com& com);
    void requestLowLatency(int fd);
    void takeReceived(Com& com, int fd);
    // Tells the claim's owner when a failure means the device has gone away.
    void noteFailure(const Com& com, int error);
    void setLine(const Com& com, int fd);
    void setModemLines(const Com& com, int fd);

    ClaimedDevices& claims_;
    std::array<Com, 2> coms_;
};

}  // namespace platform
