#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "device/Uart16550.h"
#include "platform/portio/PortBackend.h"
#include "platform/portio/SerialLine.h"

namespace platform {

// I/O ports for machines where the program has no direct port access: each COM port's UART
// registers are kept here and carried over the serial device that the claim holds for that
// port (COM1 at 0x3F8, COM2 at 0x2F8). A byte written to the transmit register goes to the
// device at once; the line status's data-ready bit and the receive register show what the
// device has received by then, with the line errors it came with; the divisor and line
// control registers set the device's line once the program programs the UART. Nothing waits
// for the device but a wait for a reply, and that only as long as the caller bounds it:
// exchanges run inside handlers. Without a claim, or once the device has gone away, writes go
// nowhere and reads give 0.
class SerialRegisterBackend : public PortBackend {
public:
    // A call on the device that the system refused: the call's name and the system's error.
    struct DeviceCallFailure {
        std::string operation;
        int error = 0;
        bool operator==(const DeviceCallFailure&) const = default;
    };
    using LineMaker = std::function<std::unique_ptr<SerialLine>(const std::string& comName)>;

    explicit SerialRegisterBackend(const LineMaker& makeLine);
    SerialRegisterBackend(const SerialRegisterBackend&) = delete;
    SerialRegisterBackend& operator=(const SerialRegisterBackend&) = delete;

    bool open() override { return true; }
    void close() override {}
    std::uint8_t readByte(std::uint16_t port) override;
    void writeByte(std::uint16_t port, std::uint8_t value) override;
    bool awaitReceived(std::uint16_t base, std::int64_t timeoutNs) override;

    // The last refused call on any device but a device gone away, for the trace and the status
    // panel. Many devices refuse low latency and the modem lines; those refusals change nothing
    // but are kept all the same.
    const std::optional<DeviceCallFailure>& lastFailure() const { return lastFailure_; }
    // The last refusal of a call that sets the line or clears the device's buffers: those
    // change what the unit gets.
    DeviceFailure deviceFailure() const override { return lineFailure_; }

private:
    struct Com {
        std::uint16_t base;
        std::unique_ptr<SerialLine> line;
        device::Uart16550 uart{};
        std::uint64_t claim = 0;
        Handle device = InvalidHandle;  // the device during the current register write
    };
    Com* find(std::uint16_t port, unsigned& offset);
    // The claimed device, or InvalidHandle.
    Handle current(Com& com);
    void takeReceived(Com& com, Handle device, std::span<const std::uint8_t> awaited = {});
    void refused(Com& com, const char* operation, int error, SerialLine::Refusal refusal);

    std::array<Com, 2> coms_;
    std::optional<DeviceCallFailure> lastFailure_;
    DeviceFailure lineFailure_;
};

}  // namespace platform
