#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "device/Uart16550.h"
#include "platform/os/ClaimedDevices.h"
#include "platform/portio/MarkedInput.h"
#include "platform/portio/PortBackend.h"

namespace platform {

// I/O ports for machines without direct port access: each COM port's UART registers are kept
// here and carried over the serial device that the claim holds for that port (COM1 at 0x3F8,
// COM2 at 0x2F8). A byte written to the transmit register goes to the device at once; the line
// status's data-ready bit and the receive register show what the device has received by then;
// the divisor and line control registers set the device's line, set to mark each byte received
// with an error, so that the line status shows the error with the byte. Nothing blocks but a
// wait for a reply, and that only as long as the caller bounds it: exchanges run inside
// handlers. Without a claim, or once the device has gone away, writes go nowhere and reads
// give 0.
class SerialDriverBackend final : public PortBackend {
public:
    // A call on the device that the system refused: the call's name and the system's error.
    struct DeviceCallFailure {
        std::string operation;
        int error = 0;
        bool operator==(const DeviceCallFailure&) const = default;
    };

    explicit SerialDriverBackend(ClaimedDevices& claims);
    SerialDriverBackend(const SerialDriverBackend&) = delete;
    SerialDriverBackend& operator=(const SerialDriverBackend&) = delete;

    bool open() override { return true; }
    void close() override {}
    std::uint8_t readByte(std::uint16_t port) override;
    void writeByte(std::uint16_t port, std::uint8_t value) override;
    // Waits on the device itself, so that a reply is seen the moment the driver has it.
    bool awaitReceived(std::uint16_t base, std::int64_t timeoutNs) override;

    // The last refused call on any device, for the trace and the status panel. Pseudo-terminals
    // and many drivers refuse low latency and the modem lines; those refusals change nothing
    // but are kept all the same.
    const std::optional<DeviceCallFailure>& lastFailure() const { return lastFailure_; }
    // The last refusal of a call that sets the line or clears the device's buffers: those
    // change what the unit gets.
    DeviceFailure deviceFailure() const override { return lineFailure_; }

private:
    struct Com {
        std::uint16_t base;
        std::string name;
        device::Uart16550 uart;
        std::uint64_t claim = 0;
        int fd = -1;          // the device during the current register write
        MarkedInput marks{};  // the line errors the driver marks in what it hands over
    };
    Com* find(std::uint16_t port, unsigned& offset);
    // The claimed device's descriptor, or -1.
    int device(Com& com);
    void requestLowLatency(int fd);
    void takeReceived(Com& com, int fd);
    // Tells the claim's owner when a failure means the device has gone away.
    void noteFailure(const Com& com, int error);
    void setLine(int fd, const device::Uart16550::LineSettings& line);
    void clearFifos(int fd, bool receive, bool transmit);
    void setModemLines(int fd, std::uint8_t mcr);
    // Keeps the failure of a call that returned `result`; true when it succeeded.
    bool checked(int result, const char* operation);

    ClaimedDevices& claims_;
    std::array<Com, 2> coms_;
    std::optional<DeviceCallFailure> lastFailure_;
    DeviceFailure lineFailure_;
};

}  // namespace platform
